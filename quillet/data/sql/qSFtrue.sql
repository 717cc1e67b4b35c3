-- The agreeing invoices of the reconciliation, whatever the grid shows: every result row with
-- an invoice and no difference (an invoice on several rows comes as often).
SELECT NSF
FROM #tbSver3
WHERE NSF IS NOT NULL AND IsNull(RasBezNDS, 0) = 0 AND IsNull(RasNDS, 0) = 0
