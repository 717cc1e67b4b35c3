-- The invoice numbers of the ticked rows of the export's class, one per row. The last line is
-- the class: the export puts the line of its filter in its place.
SELECT NSF
FROM #tbSver3
WHERE NSF IS NOT NULL AND Ch = 1
AND IsNull(RasBezNDS, 0) = 0 AND IsNull(RasNDS, 0) = 0
