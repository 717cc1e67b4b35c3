-- An invoice whose file the export could not copy is held back from the marks, with the group
-- (payer and number) it stands in.
INSERT INTO #tbSverHeld (NSF, IdPlat, NumDoc)
SELECT DISTINCT NSF, IsNull(IdPlatsf, IdPlat), IsNull(NumDocsf, NumDoc)
FROM #tbSver3
WHERE NSF = :NSF
