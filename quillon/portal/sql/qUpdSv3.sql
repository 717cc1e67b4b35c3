-- The invoices of the ticked rows with differences become reconciled (export under
-- "расхождения").
-- An invoice is found by its sender and by the year and number at their places in the invoice
-- number; each part is converted only where it is all digits, inside the CASE that tests it,
-- so that a malformed number names no invoice instead of ending the transaction.
UPDATE MainDataBase..invoices
SET sv = 1, DateSv = GetDate()
FROM #tbSver3 s3
WHERE s3.Ch = 1 AND s3.NSF IS NOT NULL
  AND (IsNull(s3.RasBezNDS, 0) <> 0 OR IsNull(s3.RasNDS, 0) <> 0)
  AND invoices.IdSender = s3.IdPlatsf
  AND invoices.CompilingYear =
      CASE WHEN LEN(SUBSTRING(s3.NSF, 11, 4)) = 4
                AND SUBSTRING(s3.NSF, 11, 4) NOT LIKE '%[^0-9]%'
           THEN CAST(SUBSTRING(s3.NSF, 11, 4) AS int) END
  AND invoices.Number =
      CASE WHEN LEN(SUBSTRING(s3.NSF, 16, 10)) BETWEEN 1 AND 10
                AND SUBSTRING(s3.NSF, 16, 10) NOT LIKE '%[^0-9]%'
           THEN CAST(SUBSTRING(s3.NSF, 16, 10) AS bigint) END
