-- The selection batch of the window: gathers the incoming goods documents and the
-- accounting-note lines of the period, and the invoices received, into the working tables
-- (qCrT), joins both sides by taxpayer number, document number and date, and works out the
-- differences of each group. Parameters: :FirstDate, :SecDate (both inclusive) and :IdPlat
-- (the partner, or null for all). Runs without a transaction.
-- Every sum is rounded to kopecks where it is stored, so both engines keep it exact.

-- The own company.
-- into :MyIdPlat
SELECT MIN(IdPredpr) FROM MainDataBase..tbNastrPredpr;

-- Incoming goods documents of the period not yet reconciled, one row each, with their amount
-- without VAT. With a partner, the organisations it pays for; without one, every organisation
-- whose payer is not the own company (one without a payer is left out).
INSERT INTO #tbSver1 (idDoc, IdPredpr, NumDoc, DateDoc, UNN, IdPlat, NamePredpr, SumBezNDS,
                      VidDoc)
SELECT t.IdDoc, t.IdPredprPar, t.NumDocTov, t.DateDoc, sp.UNN, sp.IdPlat, sp.NamePredpr,
       ROUND(SUM(s.Summ), 2), 1
FROM tbTovOt t
JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = t.IdPredprPar
JOIN tbSumTovOt s ON s.IdDoc = t.IdDoc
JOIN tbSFSverka sv
  ON sv.idSchetSubSchetDT = s.IdSchetSubschetDt AND sv.idSchetSubSchetKT = s.IdSchetSubschetKt
WHERE t.DateDoc BETWEEN :FirstDate AND :SecDate
  AND t.IdTipDoc = 9
  AND t.sv = 0
  AND sv.Prizn = 0
  AND ((:IdPlat IS NOT NULL AND sp.IdPlat = :IdPlat)
       OR (:IdPlat IS NULL AND sp.IdPlat <> :MyIdPlat))
GROUP BY t.IdDoc, t.IdPredprPar, t.NumDocTov, t.DateDoc, sp.UNN, sp.IdPlat, sp.NamePredpr;

-- The VAT of each goods document from its own postings; none without a VAT posting.
UPDATE #tbSver1
SET SumNDS = (SELECT ROUND(SUM(s.Summ), 2)
              FROM tbSumTovOt s
              JOIN tbSFSverka sv
                ON sv.idSchetSubSchetDT = s.IdSchetSubschetDt
               AND sv.idSchetSubSchetKT = s.IdSchetSubschetKt
              WHERE s.IdDoc = #tbSver1.idDoc AND sv.Prizn = 1)
WHERE VidDoc = 1;

-- Accounting-note lines of the host program's services in the period, one row per line, with
-- the line's own number and date before the partner's ones.
INSERT INTO #tbSver1 (idDoc, IdPredpr, NumDoc, DateDoc, UNN, IdPlat, NamePredpr, SumBezNDS,
                      VidDoc, IdUsl)
SELECT s.NumZap, s.IdPredpr, IsNull(s.NumDoc, s.NumDocPart), IsNull(s.DataDoc, s.DataDocPart),
       sp.UNN, sp.IdPlat, sp.NamePredpr, ROUND(SUM(s.Summ), 2), 6, s.IdNameUsl
FROM tbSpravka s
JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = s.IdPredpr
JOIN tbSFSverka sv
  ON sv.idSchetSubSchetDT = s.IdSchetSubSchetDt AND sv.idSchetSubSchetKT = s.IdSchetSubSchetKt
WHERE s.Mes BETWEEN :FirstDate AND :SecDate
  AND s.IdPrizLog = 15
  AND s.PrizRej = 1
  AND sv.Prizn = 0
  AND sp.IdPlat NOT IN (SELECT IdPredpr FROM MainDataBase..tbNastrPredpr)
  AND ((:IdPlat IS NOT NULL AND sp.IdPlat = :IdPlat)
       OR (:IdPlat IS NULL AND sp.IdPlat <> :MyIdPlat))
  AND s.IdNameUsl IS NOT NULL
GROUP BY s.NumZap, s.IdPredpr, IsNull(s.NumDoc, s.NumDocPart),
         IsNull(s.DataDoc, s.DataDocPart), sp.UNN, sp.IdPlat, sp.NamePredpr, s.IdNameUsl
ORDER BY s.NumZap;

-- The VAT of each note line: the VAT lines of any month and state of the same partner,
-- number, date and kind of service; none without any.
UPDATE #tbSver1
SET SumNDS = (SELECT ROUND(SUM(sn.Summ), 2)
              FROM tbSpravka sn
              JOIN tbSFSverka sv
                ON sv.idSchetSubSchetDT = sn.IdSchetSubSchetDt
               AND sv.idSchetSubSchetKT = sn.IdSchetSubSchetKt
              WHERE sv.Prizn = 1
                AND sn.IdPredpr = #tbSver1.IdPredpr
                AND IsNull(sn.NumDoc, sn.NumDocPart) = #tbSver1.NumDoc
                AND IsNull(sn.DataDoc, sn.DataDocPart) = #tbSver1.DateDoc
                AND sn.IdNameUsl = #tbSver1.IdUsl)
WHERE VidDoc = 6;

-- The total of every row; none where the VAT is missing.
UPDATE #tbSver1
SET SumSNDS = ROUND(SumBezNDS + SumNDS, 2);

-- Invoices to the own company whose transaction lies in the period, not yet reconciled, one
-- row per document they name, each with the invoice's full amounts.
INSERT INTO #tbSver2 (idDoc, IdPredpr, NumDoc, DateDoc, UNN, IdPlat, NamePredpr, SumBezNDS,
                      SumNDS, SumSNDS, NSF, IdSender, CompilingYear, Number)
SELECT NULL, d.IdSender, d.DocNumber, d.DocDate, sp.UNN, sp.IdPlat, sp.NamePredpr,
       ROUND(i.TotalCost, 2), ROUND(i.TotalVat, 2), ROUND(i.TotalCostVat, 2),
       CONCAT(sp.UNN, '-', CAST(i.CompilingYear AS varchar(4)), '-',
              RIGHT(CONCAT('000000000', CAST(i.Number AS varchar(20))), 10)),
       i.IdSender, i.CompilingYear, i.Number
FROM MainDataBase..invoices i
JOIN MainDataBase..Documents d
  ON d.IdSender = i.IdSender AND d.CompilingYear = i.CompilingYear AND d.Number = i.Number
JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = i.IdSender
WHERE i.DateTransaction BETWEEN :FirstDate AND :SecDate
  AND i.sv = 0
  AND i.IdRecipient IN (SELECT IdPredpr FROM MainDataBase..tbNastrPredpr)
  AND ((:IdPlat IS NOT NULL AND sp.IdPlat = :IdPlat)
       OR (:IdPlat IS NULL AND sp.IdPlat <> :MyIdPlat));

-- Document numbers lose every "." and ",".
UPDATE #tbSver1
SET NumDoc = REPLACE(REPLACE(NumDoc, '.', ''), ',', '')
WHERE CHARINDEX('.', NumDoc) > 0 OR CHARINDEX(',', NumDoc) > 0;

UPDATE #tbSver2
SET NumDoc = REPLACE(REPLACE(NumDoc, '.', ''), ',', '')
WHERE CHARINDEX('.', NumDoc) > 0 OR CHARINDEX(',', NumDoc) > 0;

-- Numeric document numbers are then compared by value: leading zeros go (only numbers written
-- with them change). A number is converted only when it is 1 to 38 digits, with a leading
-- minus or without, and only inside the CASE that tests it, as the server does not promise to
-- test a condition before it converts: any other number (an exponent, a currency sign, a lone
-- sign, more digits than a decimal holds) stays as written instead of ending the
-- reconciliation.
UPDATE #tbSver1
SET NumDoc = CASE WHEN (LEN(NumDoc) BETWEEN 1 AND 38 AND NumDoc NOT LIKE '%[^0-9]%')
                    OR (LEN(NumDoc) BETWEEN 2 AND 39 AND NumDoc LIKE '-%'
                        AND SUBSTRING(NumDoc, 2, 50) NOT LIKE '%[^0-9]%')
                  THEN CAST(CAST(NumDoc AS decimal(38,0)) AS varchar(50))
                  ELSE NumDoc END
WHERE NumDoc LIKE '0_%' OR NumDoc LIKE '-0%';

UPDATE #tbSver2
SET NumDoc = CASE WHEN (LEN(NumDoc) BETWEEN 1 AND 38 AND NumDoc NOT LIKE '%[^0-9]%')
                    OR (LEN(NumDoc) BETWEEN 2 AND 39 AND NumDoc LIKE '-%'
                        AND SUBSTRING(NumDoc, 2, 50) NOT LIKE '%[^0-9]%')
                  THEN CAST(CAST(NumDoc AS decimal(38,0)) AS varchar(50))
                  ELSE NumDoc END
WHERE NumDoc LIKE '0_%' OR NumDoc LIKE '-0%';

-- Both sides side by side: a pair for every two rows that agree on taxpayer number, number
-- and date, a row with the other side empty for a row without any.
INSERT INTO #tbSver3 (NSF, IdPlatsf, NamePredprsf, UNNsf, NumDocsf, DateDocsf, SumBezNDSsf,
                      SumNDSsf, SumSNDSsf, IdPlat, NamePredpr, UNN, NumDoc, DateDoc, SumBezNDS,
                      SumNDS, SumSNDS, IdDoc, VidDoc, IdSender, CompilingYear, Number)
SELECT s2.NSF, s2.IdPlat, s2.NamePredpr, s2.UNN, s2.NumDoc, s2.DateDoc, s2.SumBezNDS,
       s2.SumNDS, s2.SumSNDS, s1.IdPlat, s1.NamePredpr, s1.UNN, s1.NumDoc, s1.DateDoc,
       s1.SumBezNDS, s1.SumNDS, s1.SumSNDS, s1.idDoc, s1.VidDoc, s2.IdSender, s2.CompilingYear,
       s2.Number
FROM #tbSver2 s2
FULL OUTER JOIN #tbSver1 s1
  ON s1.UNN = s2.UNN AND s1.NumDoc = s2.NumDoc AND s1.DateDoc = s2.DateDoc;

-- Rows of the books alone, then rows of an invoice alone.
UPDATE #tbSver3 SET Pr = 1
WHERE UNNsf IS NULL AND NumDocsf IS NULL AND DateDocsf IS NULL;

UPDATE #tbSver3 SET Pr = 0
WHERE UNN IS NULL AND NumDoc IS NULL AND DateDoc IS NULL;

-- The differences of each group (the rows of one number and one payer, whatever their date):
-- invoice amounts minus booked amounts over the whole group, none where they cancel out.
-- Worked out once per group before the rows take them.
DROP TABLE IF EXISTS #tbSverGroup;

CREATE TABLE #tbSverGroup (
    IdPlat    int,
    NumDoc    varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    RasBezNDS decimal(18,2),
    RasNDS    decimal(18,2)
);

INSERT INTO #tbSverGroup (IdPlat, NumDoc, RasBezNDS, RasNDS)
SELECT g.IdPlat, g.NumDoc,
       NULLIF(ROUND(SUM(g.BezNDS), 2), 0), NULLIF(ROUND(SUM(g.NDS), 2), 0)
FROM (SELECT IsNull(IdPlatsf, IdPlat) AS IdPlat,
             IsNull(NumDocsf, NumDoc) COLLATE SQL_Latin1_General_CP1251_CI_AS AS NumDoc,
             IsNull(SumBezNDSsf, 0) - IsNull(SumBezNDS, 0) AS BezNDS,
             IsNull(SumNDSsf, 0) - IsNull(SumNDS, 0) AS NDS
      FROM #tbSver3) g
GROUP BY g.IdPlat, g.NumDoc;

CREATE INDEX IX_tbSverGroup ON #tbSverGroup (IdPlat, NumDoc);

UPDATE #tbSver3
SET RasBezNDS = (SELECT g.RasBezNDS FROM #tbSverGroup g
                 WHERE g.IdPlat = IsNull(#tbSver3.IdPlatsf, #tbSver3.IdPlat)
                   AND g.NumDoc = IsNull(#tbSver3.NumDocsf, #tbSver3.NumDoc)),
    RasNDS = (SELECT g.RasNDS FROM #tbSverGroup g
              WHERE g.IdPlat = IsNull(#tbSver3.IdPlatsf, #tbSver3.IdPlat)
                AND g.NumDoc = IsNull(#tbSver3.NumDocsf, #tbSver3.NumDoc));

DROP TABLE IF EXISTS #tbSverGroup
