-- Marks of the export under "совпадения": the goods documents and note lines of the ticked
-- rows without differences, and of the rows whose document such an invoice names, become
-- reconciled with the invoice's number. A goods document is found by its id and direction,
-- a note by the line the row keeps.

-- Goods documents of the ticked rows.
UPDATE tbTovOt
SET sv = 1, NSF = s3.NSF
FROM #tbSver3 s3
WHERE s3.VidDoc = 1 AND s3.Ch = 1
  AND IsNull(s3.RasBezNDS, 0) = 0 AND IsNull(s3.RasNDS, 0) = 0
  AND tbTovOt.IdDoc = s3.IdDoc AND tbTovOt.IdTipDoc = s3.IdTipDoc;

-- Goods documents of unticked rows without differences that a ticked invoice row names by
-- partner and number, where one of the two rows has no invoice number: the invoice's number.
UPDATE tbTovOt
SET sv = 1, NSF = s31.NSF
FROM #tbSver3 s3
JOIN #tbSver3 s31 ON s31.NumDocsf = s3.NumDoc AND s31.IdPlatsf = s3.IdPlat AND s31.Ch = 1
WHERE s3.VidDoc = 1 AND s3.Ch = 0
  AND IsNull(s3.RasBezNDS, 0) = 0 AND IsNull(s3.RasNDS, 0) = 0
  AND (s3.NSF IS NULL OR s31.NSF IS NULL)
  AND tbTovOt.IdDoc = s3.IdDoc AND tbTovOt.IdTipDoc = s3.IdTipDoc;

-- Note lines of the ticked rows.
UPDATE tbSpravka
SET sv = 1, NSF = s3.NSF
FROM #tbSver3 s3
WHERE s3.VidDoc IN (6, 7) AND s3.Ch = 1
  AND IsNull(s3.RasBezNDS, 0) = 0 AND IsNull(s3.RasNDS, 0) = 0
  AND tbSpravka.NumZap = s3.IdDoc;

-- Note lines of unticked rows that a ticked invoice row without differences names.
UPDATE tbSpravka
SET sv = 1, NSF = s31.NSF
FROM #tbSver3 s3
JOIN #tbSver3 s31 ON s31.NumDocsf = s3.NumDoc AND s31.IdPlatsf = s3.IdPlat AND s31.Ch = 1
WHERE s3.VidDoc IN (6, 7) AND s3.Ch = 0
  AND IsNull(s31.RasBezNDS, 0) = 0 AND IsNull(s31.RasNDS, 0) = 0
  AND tbSpravka.NumZap = s3.IdDoc
