-- The clean-up of leftovers: invoices settled while the bookkeeping documents that belong to
-- them carry no invoice number (invoices marked as reconciled whose document was never marked,
-- and invoices in status 5, which no reconciliation selects). For each of them the unreconciled
-- goods document, else the accounting-note line, of the same partner, normalised number,
-- direction, month and year is marked as reconciled with the invoice's number, a blank and the
-- current month; an invoice in status 5 that found its document becomes reconciled too.
-- Ends with one row: RowT, the goods documents marked, and RowS, the note lines marked.
--
-- Runs inside one transaction of the caller, which also takes back the working tables made
-- here when a statement fails. Where several documents (or note lines) fit one invoice the
-- lowest id is taken, and a document found by several invoices is marked once, with the
-- lowest of their numbers, so that a run marks the same rows on every engine.
--
-- A document number is compared normalised: the accounting database's key of it
-- (dbo.f_CheckNumber) by value when that key is a number, else the number as written. The key
-- is converted only when it is 1 to 38 digits, with a leading minus or without, and only
-- inside the CASE that tests it: no number can end the clean-up.
--
-- The working tables #tbTovOt and #tbSpravka bear the names of the accounting tables, which are
-- therefore written dbo.tbTovOt and dbo.tbSpravka: on the embedded database a working table
-- would hide a table of the same bare name.

-- The own company, its taxpayer number and its second registration, to which invoices may also
-- be addressed.
-- into :MyIdPlat
SELECT MIN(IdPredpr) FROM MainDataBase..tbNastrPredpr;

-- into :MyUNN
SELECT p.UNN FROM MainDataBase..tbPredpr p WHERE p.IdPredpr = :MyIdPlat;

-- into :IdOblPo
SELECT MIN(IdPredpr) FROM MainDataBase..tbPredpr WHERE UNN = :MyUNN AND DopUNN = '8000';

-- The month of the marker, read once, so that every mark of a run carries the same one.
-- into :MarkMonth
SELECT RIGHT(CONCAT('0', CAST(Month(GetDate()) AS varchar(2))), 2);

-- The leftover invoices: one row per invoice, document it names and status row.
DROP TABLE IF EXISTS #M;

CREATE TABLE #M (
    IdSender      int,
    CompilingYear int,
    Number        bigint,
    docNumber     varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    docDate       datetime,
    IdRecipient   int,
    TotalVat      decimal(18,2),
    NSF           varchar(30) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdDoc         int,
    NumZap        int,
    sv            int,
    invstatus     int
);

INSERT INTO #M (IdSender, CompilingYear, Number, docNumber, docDate, IdRecipient, TotalVat, NSF,
                IdDoc, NumZap, sv, invstatus)
SELECT x.IdSender, x.CompilingYear, x.Number,
       CASE WHEN (LEN(x.Checked) BETWEEN 1 AND 38 AND x.Checked NOT LIKE '%[^0-9]%')
              OR (LEN(x.Checked) BETWEEN 2 AND 39 AND x.Checked LIKE '-%'
                  AND SUBSTRING(x.Checked, 2, 50) NOT LIKE '%[^0-9]%')
            THEN CAST(CAST(x.Checked AS decimal(38,0)) AS varchar(50))
            ELSE x.Written END,
       x.DocDate, x.IdRecipient, x.TotalVat, x.NSF, 0, 0, x.sv, x.InvStatus
FROM (SELECT i.IdSender, i.CompilingYear, i.Number, d.DocNumber AS Written,
             dbo.f_CheckNumber(d.DocNumber) AS Checked, d.DocDate, i.IdRecipient, i.TotalVat,
             CONCAT(sp.UNN, '-', CAST(i.CompilingYear AS varchar(4)), '-',
                    RIGHT(CONCAT('000000000', CAST(i.Number AS varchar(20))), 10)) AS NSF,
             i.sv, h.InvStatus
      FROM MainDataBase..invoices i
      JOIN MainDataBase..Documents d
        ON d.IdSender = i.IdSender AND d.CompilingYear = i.CompilingYear AND d.Number = i.Number
      JOIN MainDataBase..history h
        ON h.IdSender = i.IdSender AND h.CompilingYear = i.CompilingYear AND h.Number = i.Number
      JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = i.IdSender
      WHERE (i.sv = 1 OR (IsNull(h.InvStatus, 99) = 5 AND IsNull(i.sv, 0) = 0))
        AND i.IdRecipient IN (:MyIdPlat, :IdOblPo)) x;

-- An invoice is no leftover when its number stands on a document or note line already, bare
-- or followed by the month of a clean-up: the first 25 characters of a mark are compared.
DELETE FROM #M
WHERE NSF IN (SELECT LEFT(t.NSF, 25) FROM dbo.tbTovOt t WHERE t.NSF IS NOT NULL)
   OR NSF IN (SELECT LEFT(s.NSF, 25) FROM dbo.tbSpravka s WHERE s.NSF IS NOT NULL);

CREATE INDEX IX_M_Sender ON #M (IdSender);

-- The months in which a leftover's document may lie, by partner, each once: only the goods
-- documents of those are read, by the partner's documents of the month.
DROP TABLE IF EXISTS #tbMonth;

CREATE TABLE #tbMonth (IdSender int, FromDate datetime, ToDate datetime);

INSERT INTO #tbMonth (IdSender, FromDate, ToDate)
SELECT DISTINCT x.IdSender, x.FromDate, DATEADD(month, 1, x.FromDate)
FROM (SELECT IdSender, DATEADD(day, 1 - Day(docDate), CAST(docDate AS date)) AS FromDate
      FROM #M
      WHERE docDate IS NOT NULL) x;

-- Unreconciled goods documents with a goods amount (a sum line on a pair of the posting-pair
-- directory with Prizn 0), one row each, of the leftovers' partners and months.
DROP TABLE IF EXISTS #tbTovOt;

CREATE TABLE #tbTovOt (
    IdDoc       int,
    IdPredprPar int,
    NumDocTov   varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc     datetime,
    IdTipDoc    int
);

INSERT INTO #tbTovOt (IdDoc, IdPredprPar, NumDocTov, DateDoc, IdTipDoc)
SELECT x.IdDoc, x.IdPredprPar,
       CASE WHEN (LEN(x.Checked) BETWEEN 1 AND 38 AND x.Checked NOT LIKE '%[^0-9]%')
              OR (LEN(x.Checked) BETWEEN 2 AND 39 AND x.Checked LIKE '-%'
                  AND SUBSTRING(x.Checked, 2, 50) NOT LIKE '%[^0-9]%')
            THEN CAST(CAST(x.Checked AS decimal(38,0)) AS varchar(50))
            ELSE x.Written END,
       x.DateDoc, x.IdTipDoc
FROM (SELECT t.IdDoc, t.IdPredprPar, t.NumDocTov AS Written,
             dbo.f_CheckNumber(t.NumDocTov) AS Checked, t.DateDoc, t.IdTipDoc
      FROM #tbMonth m
      JOIN dbo.tbTovOt t
        ON t.IdPredprPar = m.IdSender AND t.DateDoc >= m.FromDate AND t.DateDoc < m.ToDate
      WHERE IsNull(t.sv, 0) = 0
        AND EXISTS (SELECT 1 FROM tbSumTovOt s
                    JOIN tbSFSverka v
                      ON v.idSchetSubSchetDT = s.IdSchetSubschetDt
                     AND v.idSchetSubSchetKT = s.IdSchetSubschetKt
                    WHERE s.IdDoc = t.IdDoc AND v.Prizn = 0)) x;

CREATE INDEX IX_tbTovOt_Key ON #tbTovOt (IdPredprPar, NumDocTov);

-- Each leftover takes the lowest goods document of its partner and number, in the direction
-- of its VAT (incoming only when positive) and in the month and year of its document.
UPDATE #M
SET IdDoc = IsNull((SELECT MIN(c.IdDoc) FROM #tbTovOt c
                    WHERE c.IdPredprPar = #M.IdSender AND c.NumDocTov = #M.docNumber
                      AND c.IdTipDoc = CASE WHEN #M.TotalVat > 0 THEN 9 ELSE 10 END
                      AND Year(c.DateDoc) = Year(#M.docDate)
                      AND Month(c.DateDoc) = Month(#M.docDate)), 0);

CREATE INDEX IX_M_IdDoc ON #M (IdDoc);

-- The goods documents found, each counted once.
-- into :RowT
SELECT COUNT(*) FROM dbo.tbTovOt WHERE IdDoc IN (SELECT IdDoc FROM #M WHERE IdDoc <> 0);

UPDATE dbo.tbTovOt
SET sv = 1,
    NSF = (SELECT CONCAT(MIN(m.NSF), ' ', :MarkMonth) FROM #M m WHERE m.IdDoc = tbTovOt.IdDoc)
WHERE IdDoc IN (SELECT IdDoc FROM #M WHERE IdDoc <> 0);

-- What found no goods document is sought among the note lines: unreconciled, unmarked lines
-- in force with a goods amount, the number written on the partner's document, else the note's
-- own, likewise normalised; the partner's date, else the note's; incoming when the sum is
-- positive.
DROP TABLE IF EXISTS #tbSpravka;

CREATE TABLE #tbSpravka (
    NumZap   int,
    IdPredpr int,
    NumDoc   varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc  datetime,
    IdTipDoc int
);

INSERT INTO #tbSpravka (NumZap, IdPredpr, NumDoc, DateDoc, IdTipDoc)
SELECT x.NumZap, x.IdPredpr,
       CASE WHEN (LEN(x.Checked) BETWEEN 1 AND 38 AND x.Checked NOT LIKE '%[^0-9]%')
              OR (LEN(x.Checked) BETWEEN 2 AND 39 AND x.Checked LIKE '-%'
                  AND SUBSTRING(x.Checked, 2, 50) NOT LIKE '%[^0-9]%')
            THEN CAST(CAST(x.Checked AS decimal(38,0)) AS varchar(50))
            ELSE x.Written END,
       x.DateDoc, x.IdTipDoc
FROM (SELECT s.NumZap, s.IdPredpr, IsNull(s.NumDocPart, s.NumDoc) AS Written,
             dbo.f_CheckNumber(IsNull(s.NumDocPart, s.NumDoc)) AS Checked,
             IsNull(s.DataDocPart, s.DataDoc) AS DateDoc,
             CASE WHEN s.Summ > 0 THEN 9 ELSE 10 END AS IdTipDoc
      FROM dbo.tbSpravka s
      WHERE IsNull(s.sv, 0) = 0 AND s.NSF IS NULL AND s.PrizRej = 1
        AND s.IdPredpr IN (SELECT IdSender FROM #M WHERE IdDoc = 0)
        AND EXISTS (SELECT 1 FROM tbSFSverka v
                    WHERE v.idSchetSubSchetDT = s.IdSchetSubSchetDt
                      AND v.idSchetSubSchetKT = s.IdSchetSubSchetKt
                      AND v.Prizn = 0)) x;

CREATE INDEX IX_tbSpravka_Key ON #tbSpravka (IdPredpr, NumDoc);

-- Each leftover without a goods document takes the lowest note line that fits, as above.
UPDATE #M
SET NumZap = IsNull((SELECT MIN(c.NumZap) FROM #tbSpravka c
                    WHERE c.IdPredpr = #M.IdSender AND c.NumDoc = #M.docNumber
                      AND c.IdTipDoc = CASE WHEN #M.TotalVat > 0 THEN 9 ELSE 10 END
                      AND Year(c.DateDoc) = Year(#M.docDate)
                      AND Month(c.DateDoc) = Month(#M.docDate)), 0)
WHERE IdDoc = 0;

CREATE INDEX IX_M_NumZap ON #M (NumZap);

-- The note lines found, each counted once.
-- into :RowS
SELECT COUNT(*) FROM dbo.tbSpravka WHERE NumZap IN (SELECT NumZap FROM #M WHERE NumZap <> 0);

UPDATE dbo.tbSpravka
SET sv = 1,
    NSF = (SELECT CONCAT(MIN(m.NSF), ' ', :MarkMonth) FROM #M m
           WHERE m.NumZap = tbSpravka.NumZap)
WHERE NumZap IN (SELECT NumZap FROM #M WHERE NumZap <> 0);

-- An invoice in status 5 whose document or note line was found is reconciled now.
UPDATE MainDataBase..invoices
SET sv = 1
FROM #M m
WHERE IsNull(m.sv, 0) = 0 AND m.invstatus = 5 AND (m.IdDoc <> 0 OR m.NumZap <> 0)
  AND invoices.IdSender = m.IdSender AND invoices.CompilingYear = m.CompilingYear
  AND invoices.Number = m.Number;

DROP TABLE IF EXISTS #M;

DROP TABLE IF EXISTS #tbMonth;

DROP TABLE IF EXISTS #tbTovOt;

DROP TABLE IF EXISTS #tbSpravka;

SELECT :RowT AS RowT, :RowS AS RowS
