-- An invoice whose file did not reach the outgoing folder loses its tick on every row, so that
-- neither the marks nor the postings of the export take it.
UPDATE #tbSver3
SET Ch = 0
WHERE NSF = :NSF
