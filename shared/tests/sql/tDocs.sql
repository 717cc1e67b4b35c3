-- Two documents, then their count.
INSERT INTO docs (IdDoc, NDoc) VALUES (1, 'a'), (2, 'b');

-- into :Documents
SELECT count(*) FROM docs;
