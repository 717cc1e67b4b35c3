-- The tick of one row of the grid, written back to the result before the export.
UPDATE #tbSver3
SET Ch = :Ch
WHERE Id1 = :Id1
