-- The marks of the export: every goods document and every invoice on a result row without a
-- difference is reconciled (sv = 1), except those of a group whose invoice is held back
-- because its file was not copied. Accounting-note lines are never marked.
UPDATE tbTovOt SET sv = 1
WHERE IdDoc IN (SELECT s3.IdDoc FROM #tbSver3 s3
                WHERE s3.VidDoc = 1
                  AND IsNull(s3.RasBezNDS, 0) = 0 AND IsNull(s3.RasNDS, 0) = 0
                  AND NOT EXISTS (SELECT 1 FROM #tbSverHeld h
                                  WHERE h.IdPlat = IsNull(s3.IdPlatsf, s3.IdPlat)
                                    AND h.NumDoc = IsNull(s3.NumDocsf, s3.NumDoc)));

-- An invoice is found by its own key (sender, year, number), kept with its rows.
UPDATE MainDataBase..invoices SET sv = 1
WHERE EXISTS (SELECT 1 FROM #tbSver3 s3
              WHERE s3.IdSender = invoices.IdSender
                AND s3.CompilingYear = invoices.CompilingYear
                AND s3.Number = invoices.Number
                AND IsNull(s3.RasBezNDS, 0) = 0 AND IsNull(s3.RasNDS, 0) = 0
                AND NOT EXISTS (SELECT 1 FROM #tbSverHeld h WHERE h.NSF = s3.NSF))
