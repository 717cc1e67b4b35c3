-- Marks of the export under "расхождения": the goods documents and note lines of the ticked
-- rows with differences, and of the rows whose document such an invoice names, become
-- reconciled with the invoice's number; ticked documents without an invoice become reconciled
-- without one. A goods document is found by its id and direction, a note by the line the row
-- keeps.

-- Goods documents of the ticked rows with differences.
UPDATE tbTovOt
SET sv = 1, NSF = s3.NSF
FROM #tbSver3 s3
WHERE s3.VidDoc = 1 AND s3.Ch = 1
  AND (IsNull(s3.RasBezNDS, 0) <> 0 OR IsNull(s3.RasNDS, 0) <> 0)
  AND tbTovOt.IdDoc = s3.IdDoc AND tbTovOt.IdTipDoc = s3.IdTipDoc;

-- Goods documents of unticked rows that a ticked invoice row with differences and of the same
-- direction names by partner and number.
UPDATE tbTovOt
SET sv = 1, NSF = s31.NSF
FROM #tbSver3 s3
JOIN #tbSver3 s31 ON s31.NumDocsf = s3.NumDoc AND s31.IdPlatsf = s3.IdPlat AND s31.Ch = 1
WHERE s3.VidDoc = 1 AND s3.Ch = 0
  AND (IsNull(s31.RasBezNDS, 0) <> 0 OR IsNull(s31.RasNDS, 0) <> 0)
  AND s31.IdTipDoc = s3.IdTipDoc
  AND tbTovOt.IdDoc = s3.IdDoc AND tbTovOt.IdTipDoc = s3.IdTipDoc;

-- Goods documents of ticked rows without an invoice: reconciled, and their number cleared.
UPDATE tbTovOt
SET sv = 1, NSF = s3.NSF
FROM #tbSver3 s3
WHERE s3.VidDoc = 1 AND s3.Ch = 1 AND s3.NSF IS NULL
  AND tbTovOt.IdDoc = s3.IdDoc AND tbTovOt.IdTipDoc = s3.IdTipDoc;

-- Note lines of the ticked rows with differences.
UPDATE tbSpravka
SET sv = 1, NSF = s3.NSF
FROM #tbSver3 s3
WHERE s3.VidDoc IN (6, 7) AND s3.Ch = 1
  AND (IsNull(s3.RasBezNDS, 0) <> 0 OR IsNull(s3.RasNDS, 0) <> 0)
  AND tbSpravka.NumZap = s3.IdDoc;

-- Note lines of unticked rows that a ticked invoice row with differences names.
UPDATE tbSpravka
SET sv = 1, NSF = s31.NSF
FROM #tbSver3 s3
JOIN #tbSver3 s31 ON s31.NumDocsf = s3.NumDoc AND s31.IdPlatsf = s3.IdPlat AND s31.Ch = 1
WHERE s3.VidDoc IN (6, 7) AND s3.Ch = 0
  AND (IsNull(s31.RasBezNDS, 0) <> 0 OR IsNull(s31.RasNDS, 0) <> 0)
  AND tbSpravka.NumZap = s3.IdDoc;

-- Note lines of ticked rows without an invoice: reconciled, their number kept.
UPDATE tbSpravka
SET sv = 1
FROM #tbSver3 s3
WHERE s3.VidDoc IN (6, 7) AND s3.Ch = 1 AND s3.NSF IS NULL
  AND tbSpravka.NumZap = s3.IdDoc
