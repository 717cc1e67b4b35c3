-- VAT postings of the export under "совпадения", lines of an accounting note dated :DateSpr in
-- the currency :IdVal. Each ticked invoice row without differences is booked on every row of
-- the VAT posting directory on its VAT account whose rate flag gives it an amount (0 the
-- invoice's VAT, 1 to 4 its VAT at 10 %, 20 %, 25 % and the calculated rate). An invoice that
-- names several documents stands on several rows, each with the whole VAT of the invoice: it
-- is booked from the first of them only, so that its VAT is booked once. Ends with RowCount,
-- the lines inserted.
--
-- The postings are gathered first: the guard then compares them with the lines booked before
-- this batch only, on both engines, and the count is that of the lines inserted.
DROP TABLE IF EXISTS #tbSverProv;

CREATE TABLE #tbSverProv (
    NumBuhSpr         int,
    NumDoc            varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DataDoc           datetime,
    NumDocPart        varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdPredpr          int,
    IdSchetSubSchetDt int,
    PrizAuDt          varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdSchetSubSchetKt int,
    PrizAuKt          varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    Summ              decimal(18,2),
    IdNDSDt           int,
    IdNDSKt           int,
    NSF               varchar(30) COLLATE SQL_Latin1_General_CP1251_CI_AS
);

-- The postings of the rows without differences, marked "Y ".
INSERT INTO #tbSverProv (NumBuhSpr, NumDoc, DataDoc, NumDocPart, IdPredpr, IdSchetSubSchetDt,
                         PrizAuDt, IdSchetSubSchetKt, PrizAuKt, Summ, IdNDSDt, IdNDSKt, NSF)
SELECT p.NumSpr, IsNull(p.NumDoc1, p.NumDoc2), p.DateDocsf, p.NumDoc2, p.IdPlatsf, p.IdDt,
       p.AuDt, p.IdKt, p.AuKt, ROUND(p.Amount, 2), p.IdNDSDt, p.IdNDSKt, CONCAT('Y ', p.NSF)
FROM (SELECT sp.NumSpr, sp.IdDt, sp.AuDt, sp.IdKt, sp.AuKt, sp.IdNDSDt, sp.IdNDSKt,
             s3.NumDoc1, s3.NumDoc2, s3.DateDocsf, s3.IdPlatsf, s3.NSF,
             IsNull(CASE sp.PrNDS WHEN 0 THEN s3.SumNDSsf
                                  WHEN 1 THEN s3.SumNDS10
                                  WHEN 2 THEN s3.SumNDS20
                                  WHEN 3 THEN s3.SumNDS25
                                  WHEN 4 THEN s3.SumNDSrst END, 0) AS Amount
      FROM #tbSver3 s3
      JOIN tbSFProvNDS sp ON sp.IdKt = s3.IdSchetNDS
      WHERE s3.Ch = 1
        AND IsNull(s3.RasBezNDS, 0) = 0 AND IsNull(s3.RasNDS, 0) = 0
        AND s3.Id1 IN (SELECT MIN(f.Id1) FROM #tbSver3 f
                       WHERE f.Ch = 1 AND f.NSF IS NOT NULL
                         AND IsNull(f.RasBezNDS, 0) = 0 AND IsNull(f.RasNDS, 0) = 0
                       GROUP BY f.NSF)) p
WHERE p.Amount <> 0;

-- The guard: a posting of the same invoice booked before on the same day, in the same note, on
-- the same accounts and analytics, for the same document, partner and currency, is not booked
-- again (amount and marker aside). Empty values count as the same.
DELETE FROM #tbSverProv
WHERE EXISTS (SELECT 1 FROM tbSpravka t
              WHERE t.NumBuhSpr = #tbSverProv.NumBuhSpr AND t.Mes = :DateSpr
                AND (t.NumDoc = #tbSverProv.NumDoc
                     OR (t.NumDoc IS NULL AND #tbSverProv.NumDoc IS NULL))
                AND (t.DataDoc = #tbSverProv.DataDoc
                     OR (t.DataDoc IS NULL AND #tbSverProv.DataDoc IS NULL))
                AND (t.NumDocPart = #tbSverProv.NumDocPart
                     OR (t.NumDocPart IS NULL AND #tbSverProv.NumDocPart IS NULL))
                AND (t.DataDocPart = #tbSverProv.DataDoc
                     OR (t.DataDocPart IS NULL AND #tbSverProv.DataDoc IS NULL))
                AND t.IdPredpr = #tbSverProv.IdPredpr
                AND t.IdSchetSubSchetDt = #tbSverProv.IdSchetSubSchetDt
                AND (t.PrizAuDt = #tbSverProv.PrizAuDt
                     OR (t.PrizAuDt IS NULL AND #tbSverProv.PrizAuDt IS NULL))
                AND t.IdSchetSubSchetKt = #tbSverProv.IdSchetSubSchetKt
                AND (t.PrizAuKt = #tbSverProv.PrizAuKt
                     OR (t.PrizAuKt IS NULL AND #tbSverProv.PrizAuKt IS NULL))
                AND t.PrizRej = 1 AND t.[Id$R] = :IdVal
                AND RIGHT(t.NSF, 25) = SUBSTRING(#tbSverProv.NSF, 3, 28));

-- into :RowCount
SELECT COUNT(*) FROM #tbSverProv;

INSERT INTO tbSpravka (NumBuhSpr, Mes, NumDoc, DataDoc, NumDocPart, DataDocPart, IdPredpr,
                       IdSchetSubSchetDt, PrizAuDt, IdSchetSubSchetKt, PrizAuKt, Summ, PrizRej,
                       [Id$R], IdNDSDt, IdNDSKt, NSF)
SELECT NumBuhSpr, :DateSpr, NumDoc, DataDoc, NumDocPart, DataDoc, IdPredpr, IdSchetSubSchetDt,
       PrizAuDt, IdSchetSubSchetKt, PrizAuKt, Summ, 1, :IdVal, IdNDSDt, IdNDSKt, NSF
FROM #tbSverProv;

DROP TABLE IF EXISTS #tbSverProv;

-- When postings were booked, every invoice of the rows without differences carries the
-- posting date, also one that got no posting itself. Its year is read from the invoice number
-- as the marks read it.
UPDATE MainDataBase..invoices
SET DateSpr = :DateSpr
FROM #tbSver3 s3
WHERE :RowCount <> 0
  AND s3.Ch = 1 AND s3.NSF IS NOT NULL
  AND IsNull(s3.RasBezNDS, 0) = 0 AND IsNull(s3.RasNDS, 0) = 0
  AND invoices.IdSender = s3.IdPlatsf
  AND invoices.Number = s3.Number
  AND invoices.CompilingYear =
      CASE WHEN LEN(SUBSTRING(s3.NSF, 11, 4)) = 4
                AND SUBSTRING(s3.NSF, 11, 4) NOT LIKE '%[^0-9]%'
           THEN CAST(SUBSTRING(s3.NSF, 11, 4) AS int) END;

SELECT :RowCount AS [RowCount]
