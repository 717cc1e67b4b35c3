-- The selection batch: builds one reconciliation of the period in the working tables.
-- Parameters: :FirstDate, :SecDate (dates), :IdPlat (partner or null), :NDSZero, :PrVib,
-- :InclNDS, :IsklTara. Runs without a transaction: a failing statement ends the batch and
-- what the statements before it changed stays.
-- Every sum is rounded to kopecks where it is stored, so both engines keep it exact.

-- The own company: its id, short name and taxpayer number.
-- into :MyIdPlat
SELECT p.IdPredpr FROM MainDataBase..tbNastrPredpr n
JOIN MainDataBase..tbPredpr p ON p.IdPredpr = n.IdPredpr;

-- into :MyName
SELECT p.NamePredprShort FROM MainDataBase..tbNastrPredpr n
JOIN MainDataBase..tbPredpr p ON p.IdPredpr = n.IdPredpr;

-- into :MyUNN
SELECT p.UNN FROM MainDataBase..tbNastrPredpr n
JOIN MainDataBase..tbPredpr p ON p.IdPredpr = n.IdPredpr;

-- The own company's second registration, to which invoices may also be addressed.
-- into :IdOblpo
SELECT MIN(IdPredpr) FROM MainDataBase..tbPredpr WHERE UNN = :MyUNN AND DopUNN = '8000';

-- How many VAT accounts the VAT posting directory uses, and one of them.
-- into :KS
SELECT COUNT(DISTINCT IdKt) FROM tbSFProvNDS;

-- into :IdS
SELECT MIN(IdKt) FROM tbSFProvNDS;

-- Invoices reconciled earlier that the sender has since annulled: their numbers are kept
-- before their own marks are cleared, so that documents and postings can be repaired. Of any
-- date: found through the annulled statuses (index IX_history_InvStatus, on the server
-- IX_Sverka_history_InvStatus), few in any history.
DROP TABLE IF EXISTS #tbAnnul;

CREATE TABLE #tbAnnul (NSF varchar(30) COLLATE SQL_Latin1_General_CP1251_CI_AS);

INSERT INTO #tbAnnul (NSF)
SELECT CONCAT(sp.UNN, '-', CAST(i.CompilingYear AS varchar(4)), '-',
              RIGHT(CONCAT('000000000', CAST(i.Number AS varchar(20))), 10))
FROM MainDataBase..invoices i
JOIN MainDataBase..history h
  ON h.IdSender = i.IdSender AND h.CompilingYear = i.CompilingYear AND h.Number = i.Number
JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = i.IdSender
WHERE i.sv = 1 AND h.InvStatus IN (6, 7);

CREATE INDEX IX_tbAnnul ON #tbAnnul (NSF);

-- Goods documents reconciled with an annulled invoice become unreconciled again.
UPDATE tbTovOt SET sv = 0
WHERE NSF IN (SELECT NSF FROM #tbAnnul);

-- The same for accounting-note lines.
UPDATE tbSpravka SET sv = 0
WHERE NSF IN (SELECT NSF FROM #tbAnnul);

-- The closed months of the books, once each.
DROP TABLE IF EXISTS #tbSverClosed;

CREATE TABLE #tbSverClosed (Y int, M int);

INSERT INTO #tbSverClosed (Y, M)
SELECT DISTINCT Year(Zakritie_Date), Month(Zakritie_Date)
FROM MainDataBase..tbZakrPeriod;

CREATE INDEX IX_tbSverClosed ON #tbSverClosed (Y, M);

-- VAT postings formed for an annulled invoice are removed, in months still open. Of any
-- month: only the lines with an invoice number are read, through the number's index with the
-- month beside it (IX_tbSpravka_NSF, on the server IX_Sverka_tbSpravka_NSF).
DELETE FROM tbSpravka
WHERE :KS > 0
  AND NSF IS NOT NULL
  AND SUBSTRING(NSF, 3, 25) IN (SELECT NSF FROM #tbAnnul)
  AND NOT EXISTS (SELECT 1 FROM #tbSverClosed z
                  WHERE z.Y = Year(tbSpravka.Mes) AND z.M = Month(tbSpravka.Mes));

DROP TABLE IF EXISTS #tbSverClosed;

-- The annulled invoices themselves lose their reconciled mark: found from their statuses, as
-- the list above.
UPDATE MainDataBase..invoices SET sv = 0
FROM MainDataBase..history h
WHERE h.IdSender = invoices.IdSender AND h.CompilingYear = invoices.CompilingYear
  AND h.Number = invoices.Number AND h.InvStatus IN (6, 7)
  AND invoices.sv = 1;

DROP TABLE IF EXISTS #tbAnnul;

-- The account pairs of the posting-pair directory, once each: whether its postings count
-- as goods amount or as VAT, and which of its accounts is the VAT account ("18").
DROP TABLE IF EXISTS #tbSverPair;

CREATE TABLE #tbSverPair (
    IdDt       int,
    IdKt       int,
    Goods      int,
    Vat        int,
    IdSchetNDS int
);

INSERT INTO #tbSverPair (IdDt, IdKt, Goods, Vat, IdSchetNDS)
SELECT v.idSchetSubSchetDT, v.idSchetSubSchetKT,
       MAX(CASE WHEN v.Prizn = 0 THEN 1 ELSE 0 END),
       MAX(CASE WHEN v.Prizn = 1 THEN 1 ELSE 0 END),
       MIN(CASE WHEN LEFT(dbo.mrfGetKodSS(v.idSchetSubSchetDT), 2) = '18'
                THEN v.idSchetSubSchetDT
                WHEN LEFT(dbo.mrfGetKodSS(v.idSchetSubSchetKT), 2) = '18'
                THEN v.idSchetSubSchetKT END)
FROM tbSFSverka v
GROUP BY v.idSchetSubSchetDT, v.idSchetSubSchetKT;

CREATE INDEX IX_tbSverPair ON #tbSverPair (IdDt, IdKt);

-- Goods documents of the period, one row each: the goods amount and the VAT, signed by
-- direction (no VAT when the document has no VAT posting), their total, and the VAT account
-- for the postings formed at the export (only when the VAT posting directory is filled). A
-- document without any goods posting is not taken. They are stored in the order of the
-- matching key, so that the matching finds them in one forward pass.
INSERT INTO #tbSver1 (idDoc, IdPredpr, NumDoc, DateDoc, UNN, NamePredpr, IdPlat, SumBezNDS,
                      SumNDS, SumSNDS, IdSchetNDS, VidDoc, IdTipDoc, Tara, NumDoc1, NamePredprOb,
                      Seria)
SELECT t.IdDoc, t.IdPredprPar,
       IsNull(NULLIF(dbo.f_CheckNumber(t.NumDocTov), ''), t.NumDocTov) AS NumKey,
       t.DateDoc, spp.UNN, spp.NamePredpr, sp.IdPlat,
       ROUND(a.Goods * CASE WHEN t.IdTipDoc = 9 THEN 1 ELSE -1 END, 2),
       ROUND(a.Vat * CASE WHEN t.IdTipDoc = 9 THEN 1 ELSE -1 END, 2),
       ROUND(a.Total * CASE WHEN t.IdTipDoc = 9 THEN 1 ELSE -1 END, 2),
       CASE WHEN :KS <> 0 THEN a.IdSchetNDS END,
       1, t.IdTipDoc,
       ROUND(CASE WHEN IsNull(t.Tara1, 0) <> 0 THEN t.Tara1 ELSE IsNull(t.TaraR1, 0) END, 2),
       t.NumDocTov, ob.NamePredprShort, t.Seria
FROM (SELECT s.IdDoc,
             SUM(CASE WHEN pr.Goods = 1 THEN s.Summ END) AS Goods,
             SUM(CASE WHEN pr.Vat = 1 THEN s.Summ END) AS Vat,
             SUM(CASE WHEN pr.Goods = 1 THEN s.Summ ELSE 0 END
                 + CASE WHEN pr.Vat = 1 THEN s.Summ ELSE 0 END) AS Total,
             MIN(CASE WHEN pr.Vat = 1 THEN pr.IdSchetNDS END) AS IdSchetNDS
      FROM tbSumTovOt s
      JOIN #tbSverPair pr ON pr.IdDt = s.IdSchetSubschetDt AND pr.IdKt = s.IdSchetSubschetKt
      WHERE s.IdDoc IN (SELECT d.IdDoc FROM tbTovOt d
                        WHERE d.DateDoc BETWEEN :FirstDate AND :SecDate
                          AND IsNull(d.sv, 0) = 0)
      GROUP BY s.IdDoc
      HAVING MAX(pr.Goods) = 1) a
JOIN tbTovOt t ON t.IdDoc = a.IdDoc
JOIN tbTovOtSh sh ON sh.IdTovOt = t.IdTovOt
JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = t.IdPredprPar
JOIN MainDataBase..tbPredpr spp ON spp.IdPredpr = IsNull(sp.IdPlat, t.IdPredprPar)
JOIN MainDataBase..tbPredpr ob ON ob.IdPredpr = sh.IdPredprOb
WHERE ((:IdPlat IS NOT NULL AND sp.IdPlat = :IdPlat)
       OR (:IdPlat IS NULL AND sp.IdPlat <> :MyIdPlat))
ORDER BY sp.IdPlat, NumKey, t.DateDoc;

-- The tare is taken out of the amount of a goods document when the user asks for it.
UPDATE #tbSver1
SET SumBezNDS = CASE WHEN IdTipDoc = 9 THEN ROUND(SumBezNDS - Tara, 2)
                     ELSE ROUND(SumBezNDS + Tara, 2) END
WHERE :IsklTara = 1 AND Tara <> 0;

-- VAT corrections booked in accounting notes are added to the goods documents they name.
UPDATE #tbSver1
SET SumNDS = ROUND(IsNull(SumNDS, 0) + IsNull(
        (SELECT SUM(n.Summ)
         FROM tbSpravka n
         WHERE IsNull(n.NumDocPart, n.NumDoc) = #tbSver1.NumDoc
           AND n.Mes BETWEEN :FirstDate AND :SecDate
           AND n.IdPredpr = #tbSver1.IdPlat
           AND n.DataDoc = #tbSver1.DateDoc
           AND EXISTS (SELECT 1 FROM #tbSverPair v
                       WHERE v.IdDt = n.IdSchetSubSchetDt AND v.IdKt = n.IdSchetSubSchetKt
                         AND v.Vat = 1)
           AND LEFT(dbo.mrfGetKodSS(CASE WHEN #tbSver1.IdTipDoc = 9 THEN n.IdSchetSubSchetDt
                                         ELSE n.IdSchetSubSchetKt END), 2) = '18'), 0)
        * CASE WHEN IdTipDoc = 9 THEN 1 ELSE -1 END, 2)
WHERE :InclNDS = 1;

-- Amount corrections (accounts 42 and 60) booked in accounting notes, likewise.
UPDATE #tbSver1
SET SumBezNDS = ROUND(SumBezNDS + IsNull(
        (SELECT SUM(n.Summ)
         FROM tbSpravka n
         WHERE IsNull(n.NumDocPart, n.NumDoc) = #tbSver1.NumDoc
           AND n.Mes BETWEEN :FirstDate AND :SecDate
           AND n.IdPredpr = #tbSver1.IdPlat
           AND n.DataDoc = #tbSver1.DateDoc
           AND ((#tbSver1.IdTipDoc = 9
                 AND LEFT(dbo.mrfGetKodSS(n.IdSchetSubSchetDt), 2) = '42'
                 AND LEFT(dbo.mrfGetKodSS(n.IdSchetSubSchetKt), 2) = '60')
             OR (IsNull(#tbSver1.IdTipDoc, 0) <> 9
                 AND LEFT(dbo.mrfGetKodSS(n.IdSchetSubSchetKt), 2) = '42'
                 AND LEFT(dbo.mrfGetKodSS(n.IdSchetSubSchetDt), 2) = '60'))), 0)
        * CASE WHEN IdTipDoc = 9 THEN 1 ELSE -1 END, 2)
WHERE :InclNDS = 1;

-- A document consisting of its tare alone, without VAT, is no reconciliation matter.
DELETE FROM #tbSver1
WHERE IsNull(SumNDS, 0) = 0 AND ABS(IsNull(SumBezNDS, 0)) = Tara;

-- Total of each goods document, where the tare or the notes changed its sums.
UPDATE #tbSver1
SET SumSNDS = ROUND(IsNull(SumBezNDS, 0) + IsNull(SumNDS, 0), 2)
WHERE VidDoc = 1
  AND (SumSNDS IS NULL OR SumSNDS <> ROUND(IsNull(SumBezNDS, 0) + IsNull(SumNDS, 0), 2));

-- Accounting notes of the period, one row per partner, number and date, with their goods
-- amount as booked. A note without any number is keyed "нет номера".
INSERT INTO #tbSver1 (idDoc, IdPredpr, NumDoc, DateDoc, UNN, NamePredpr, IdPlat, SumBezNDS,
                      VidDoc, NumDoc1, NamePredprOb)
SELECT MIN(k.NumZap), k.IdPredpr, k.NumKey, k.DateKey, k.UNN, k.NamePredpr, k.IdPlat,
       ROUND(SUM(k.Summ), 2), 7, k.Written, :MyName
FROM (SELECT w.NumZap, w.IdPredpr, w.Summ, w.DateKey, w.UNN, w.NamePredpr, w.IdPlat, w.Written,
             CASE WHEN IsNumeric(w.Written) = 1 THEN dbo.f_CheckNumber(w.Written)
                  ELSE w.Written END AS NumKey
      FROM (SELECT s.NumZap, s.IdPredpr, s.Summ, spp.UNN, spp.NamePredpr, sp.IdPlat,
                   COALESCE(s.NumDocPart, s.NumDoc, N'нет номера') AS Written,
                   IsNull(s.DataDocPart, s.DataDoc) AS DateKey
            FROM tbSpravka s
            JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = s.IdPredpr
            JOIN MainDataBase..tbPredpr spp ON spp.IdPredpr = IsNull(sp.IdPlat, s.IdPredpr)
            WHERE s.Mes BETWEEN :FirstDate AND :SecDate
              AND IsNull(s.IdPrizLog, 0) <> 15
              AND s.PrizRej = 1
              AND sp.IdPlat NOT IN (SELECT IdPredpr FROM MainDataBase..tbNastrPredpr)
              AND ((:IdPlat IS NOT NULL AND sp.IdPlat = :IdPlat)
                   OR (:IdPlat IS NULL AND sp.IdPlat <> :MyIdPlat))
              AND IsNull(s.sv, 0) = 0
              AND s.IdNameUsl IS NULL
              AND EXISTS (SELECT 1 FROM #tbSverPair v
                          WHERE v.IdDt = s.IdSchetSubSchetDt AND v.IdKt = s.IdSchetSubSchetKt
                            AND v.Goods = 1)) w) k
GROUP BY k.IdPredpr, k.NumKey, k.DateKey, k.UNN, k.IdPlat, k.NamePredpr, k.Written;

-- VAT booked in any note line of a note document, whatever its month or state, by partner,
-- number and date, with its VAT account; gathered once for every note document selected.
-- Only the lines of the organisations and dates of those documents can belong to one: they
-- are found through the index on the organisation and the dates (IX_tbSpravka_Doc, on the
-- server IX_Sverka_tbSpravka_Doc), a line with the date of the partner's document by that
-- date, a line without it by its own.
DROP TABLE IF EXISTS #tbSprNDS;

CREATE TABLE #tbSprNDS (
    IdPredpr   int,
    NumDoc     varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc    datetime,
    SumNDS     decimal(18,2),
    IdSchetNDS int
);

INSERT INTO #tbSprNDS (IdPredpr, NumDoc, DateDoc, SumNDS, IdSchetNDS)
SELECT k.IdPredpr, k.NumKey, k.DateKey, ROUND(SUM(k.Summ), 2), MIN(k.IdSchetNDS)
FROM (SELECT w.IdPredpr, w.Summ, w.DateKey, w.IdSchetNDS,
             CASE WHEN IsNumeric(w.Written) = 1 THEN dbo.f_CheckNumber(w.Written)
                  ELSE w.Written END AS NumKey
      FROM (SELECT l.IdPredpr, l.Summ,
                   COALESCE(l.NumDocPart, l.NumDoc, N'нет номера') AS Written,
                   l.DateKey, v.IdSchetNDS
            FROM (SELECT s.IdPredpr, s.Summ, s.NumDocPart, s.NumDoc, s.DataDocPart AS DateKey,
                         s.IdSchetSubSchetDt, s.IdSchetSubSchetKt
                  FROM (SELECT DISTINCT IdPredpr, DateDoc FROM #tbSver1 WHERE VidDoc = 7) o
                  JOIN tbSpravka s ON s.IdPredpr = o.IdPredpr AND s.DataDocPart = o.DateDoc
                  UNION ALL
                  SELECT s.IdPredpr, s.Summ, s.NumDocPart, s.NumDoc, s.DataDoc,
                         s.IdSchetSubSchetDt, s.IdSchetSubSchetKt
                  FROM (SELECT DISTINCT IdPredpr, DateDoc FROM #tbSver1 WHERE VidDoc = 7) o
                  JOIN tbSpravka s
                    ON s.IdPredpr = o.IdPredpr AND s.DataDocPart IS NULL
                   AND s.DataDoc = o.DateDoc) l
            JOIN #tbSverPair v ON v.IdDt = l.IdSchetSubSchetDt AND v.IdKt = l.IdSchetSubSchetKt
            WHERE v.Vat = 1) w) k
GROUP BY k.IdPredpr, k.NumKey, k.DateKey;

CREATE INDEX IX_tbSprNDS ON #tbSprNDS (IdPredpr, NumDoc, DateDoc);

-- VAT of each note document; none when it has no VAT line.
UPDATE #tbSver1
SET SumNDS = (SELECT n.SumNDS FROM #tbSprNDS n
              WHERE n.IdPredpr = #tbSver1.IdPredpr AND n.NumDoc = #tbSver1.NumDoc
                AND n.DateDoc = #tbSver1.DateDoc)
WHERE VidDoc = 7;

-- The VAT account of each note document.
UPDATE #tbSver1
SET IdSchetNDS = (SELECT n.IdSchetNDS FROM #tbSprNDS n
                  WHERE n.IdPredpr = #tbSver1.IdPredpr AND n.NumDoc = #tbSver1.NumDoc
                    AND n.DateDoc = #tbSver1.DateDoc)
WHERE :KS <> 0 AND VidDoc = 7;

DROP TABLE IF EXISTS #tbSprNDS;

DROP TABLE IF EXISTS #tbSverPair;

-- Without "отображать нулевой НДС", documents without VAT are left out.
DELETE FROM #tbSver1
WHERE :NDSZero = 0 AND IsNull(SumNDS, 0) = 0;

-- Total of each note document.
UPDATE #tbSver1
SET SumSNDS = ROUND(IsNull(SumBezNDS, 0) + IsNull(SumNDS, 0), 2)
WHERE VidDoc = 7;

-- Direction of a note document: incoming when a sum is positive...
UPDATE #tbSver1 SET IdTipDoc = 9
WHERE VidDoc = 7 AND (SumBezNDS > 0 OR SumNDS > 0);

-- ...and outgoing when a sum is negative, which wins over a positive one.
UPDATE #tbSver1 SET IdTipDoc = 10
WHERE VidDoc = 7 AND (SumBezNDS < 0 OR SumNDS < 0);

-- The invoices addressed to the company that belong to the period, by their key: those whose
-- transaction date is in it, read through that date's index (IX_invoices_DateTransaction, on
-- the server IX_Sverka_invoices_DateTransaction), then those naming a document dated in it,
-- read through the documents' date index (IX_Documents_DocDate, IX_Sverka_Documents_DocDate)
-- and only where the first did not take the invoice already. The recipient is tested with a
-- unary plus, which keeps the embedded engine from reading every invoice of the company
-- through the recipient's index instead.
DROP TABLE IF EXISTS #tbSverInv;

CREATE TABLE #tbSverInv (
    IdRecipient   int NOT NULL,
    IdSender      int NOT NULL,
    CompilingYear int NOT NULL,
    Number        bigint NOT NULL
);

INSERT INTO #tbSverInv (IdRecipient, IdSender, CompilingYear, Number)
SELECT i.IdRecipient, i.IdSender, i.CompilingYear, i.Number
FROM MainDataBase..invoices i
WHERE i.DateTransaction BETWEEN :FirstDate AND :SecDate
  AND +i.IdRecipient IN (:MyIdPlat, :IdOblpo);

-- Each key is gathered once and none is null: declared so, the index lets the invoice insert
-- below read the documents of each invoice in their own index order without sorting them again.
CREATE UNIQUE INDEX IX_tbSverInv ON #tbSverInv (IdRecipient, IdSender, CompilingYear, Number);

-- Invoices naming a document of the period that the transaction date did not take (every
-- invoice gathered has one of the two recipients: naming them lets the test use the index).
INSERT INTO #tbSverInv (IdRecipient, IdSender, CompilingYear, Number)
SELECT DISTINCT i.IdRecipient, i.IdSender, i.CompilingYear, i.Number
FROM MainDataBase..Documents d
JOIN MainDataBase..invoices i
  ON i.IdSender = d.IdSender AND i.CompilingYear = d.CompilingYear AND i.Number = d.Number
WHERE d.DocDate BETWEEN :FirstDate AND :SecDate
  AND NOT EXISTS (SELECT 1 FROM #tbSverInv k
                  WHERE k.IdRecipient IN (:MyIdPlat, :IdOblpo) AND k.IdSender = d.IdSender
                    AND k.CompilingYear = d.CompilingYear AND k.Number = d.Number)
  AND +i.IdRecipient IN (:MyIdPlat, :IdOblpo);

-- Invoices addressed to the company in the period, one row per document they name.
-- Additional invoices (type 2) take the document of the invoice they add to when they
-- name none themselves. The direction of an invoice: incoming when its VAT is zero or more,
-- outgoing when negative, none without VAT. The invoices are those gathered above, read in
-- the order of the recipient and their key, so that their documents and statuses are found
-- in one forward pass; the rows are stored in that order, which the row numbers of the
-- result follow.
INSERT INTO #tbSver2 (Number, IdPredpr, NumDoc, DateDoc, UNN, IdPlat, NamePredpr, SumBezNDS,
                      SumNDS, SumSNDS, NSF, NumDoc2, Seria, DocumentType, invoice,
                      dateTransaction, IdTipDoc, CompilingYear)
SELECT i.Number, d.IdSender,
       CASE WHEN IsNumeric(d.DocNumber) = 1 THEN dbo.f_CheckNumber(d.DocNumber)
            ELSE d.DocNumber END,
       d.DocDate, sp.UNN, sp.IdPlat, sp.NamePredpr,
       ROUND(i.TotalCost, 2), ROUND(i.TotalVat, 2), ROUND(i.TotalCostVat, 2),
       CONCAT(sp.UNN, '-', CAST(i.CompilingYear AS varchar(4)), '-',
              RIGHT(CONCAT('000000000', CAST(i.Number AS varchar(20))), 10)),
       d.DocNumber, d.Seria, i.DocumentType, NULL, i.DateTransaction,
       CASE WHEN i.TotalVat >= 0 THEN 9 WHEN i.TotalVat < 0 THEN 10 END, i.CompilingYear
FROM #tbSverInv k
JOIN MainDataBase..invoices i
  ON i.IdSender = k.IdSender AND i.CompilingYear = k.CompilingYear AND i.Number = k.Number
JOIN MainDataBase..Documents d
  ON d.IdSender = i.IdSender AND d.CompilingYear = i.CompilingYear AND d.Number = i.Number
JOIN MainDataBase..history h
  ON h.IdSender = i.IdSender AND h.CompilingYear = i.CompilingYear AND h.Number = i.Number
JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = i.IdSender
WHERE (d.DocDate BETWEEN :FirstDate AND :SecDate
       OR i.DateTransaction BETWEEN :FirstDate AND :SecDate)
  AND IsNull(i.sv, 0) = 0
  AND i.IdSender NOT IN (SELECT IdPredpr FROM MainDataBase..tbNastrPredpr)
  AND (:NDSZero = 1 OR i.TotalVat <> 0)
  AND ((:IdPlat IS NOT NULL AND sp.IdPlat = :IdPlat)
       OR (:IdPlat IS NULL AND sp.IdPlat <> :MyIdPlat))
  AND i.DocumentType <> 2
  AND IsNull(h.InvStatus, 99) NOT IN (5, 6, 7, 9)
ORDER BY k.IdRecipient, k.IdSender, k.CompilingYear, k.Number,
         d.DocNumber COLLATE SQL_Latin1_General_CP1251_CI_AS, d.DocDate,
         d.Seria COLLATE SQL_Latin1_General_CP1251_CI_AS;

DROP TABLE IF EXISTS #tbSverInv;

-- Additional invoices of the period (by their transaction date alone), after the others. They
-- are picked out (t) in the transaction date's index, which holds the type
-- (IX_invoices_DateTransaction, IX_Sverka_invoices_DateTransaction), so that only their own
-- rows are read.
INSERT INTO #tbSver2 (Number, IdPredpr, NumDoc, DateDoc, UNN, IdPlat, NamePredpr, SumBezNDS,
                      SumNDS, SumSNDS, NSF, NumDoc2, Seria, DocumentType, invoice,
                      dateTransaction, IdTipDoc, CompilingYear)
SELECT i.Number, i.IdSender,
       CASE WHEN IsNumeric(IsNull(d.DocNumber, od.DocNumber)) = 1
            THEN dbo.f_CheckNumber(IsNull(d.DocNumber, od.DocNumber))
            ELSE IsNull(d.DocNumber, od.DocNumber) END,
       IsNull(d.DocDate, od.DocDate), sp.UNN, sp.IdPlat, sp.NamePredpr,
       ROUND(i.TotalCost, 2), ROUND(i.TotalVat, 2), ROUND(i.TotalCostVat, 2),
       CONCAT(sp.UNN, '-', CAST(i.CompilingYear AS varchar(4)), '-',
              RIGHT(CONCAT('000000000', CAST(i.Number AS varchar(20))), 10)),
       IsNull(d.DocNumber, od.DocNumber), IsNull(d.Seria, od.Seria), i.DocumentType, i.invoice,
       i.DateTransaction,
       CASE WHEN i.TotalVat >= 0 THEN 9 WHEN i.TotalVat < 0 THEN 10 END, i.CompilingYear
FROM MainDataBase..invoices t
JOIN MainDataBase..invoices i
  ON i.IdSender = t.IdSender AND i.CompilingYear = t.CompilingYear AND i.Number = t.Number
LEFT JOIN MainDataBase..Documents d
  ON d.IdSender = i.IdSender AND d.CompilingYear = i.CompilingYear AND d.Number = i.Number
-- The earlier invoice is named by its number "UNN-YYYY-NNNNNNNNNN": its year and number are
-- read from the end, whatever the length of the taxpayer number, and converted only where
-- they are digits, so that a number written otherwise names no invoice instead of ending the
-- reconciliation.
JOIN MainDataBase..invoices i1
  ON i1.IdSender = i.IdSender
 AND i1.CompilingYear =
     CASE WHEN LEN(SUBSTRING(i.invoice, LEN(i.invoice) - 14, 4)) BETWEEN 1 AND 9
               AND SUBSTRING(i.invoice, LEN(i.invoice) - 14, 4) NOT LIKE '%[^0-9]%'
          THEN CAST(SUBSTRING(i.invoice, LEN(i.invoice) - 14, 4) AS int) END
 AND i1.Number =
     CASE WHEN LEN(RIGHT(i.invoice, 10)) BETWEEN 1 AND 18
               AND RIGHT(i.invoice, 10) NOT LIKE '%[^0-9]%'
          THEN CAST(RIGHT(i.invoice, 10) AS bigint) END
JOIN MainDataBase..Documents od
  ON od.IdSender = i1.IdSender AND od.CompilingYear = i1.CompilingYear
 AND od.Number = i1.Number
JOIN MainDataBase..history h
  ON h.IdSender = i.IdSender AND h.CompilingYear = i.CompilingYear AND h.Number = i.Number
JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = i.IdSender
WHERE t.DateTransaction BETWEEN :FirstDate AND :SecDate
  AND t.DocumentType = 2
  AND IsNull(i.sv, 0) = 0
  AND IsNull(i.IdRecipient, i1.IdRecipient) IN (:MyIdPlat, :IdOblpo)
  AND i.IdSender NOT IN (SELECT IdPredpr FROM MainDataBase..tbNastrPredpr)
  AND (:NDSZero = 1 OR i.TotalVat <> 0)
  AND ((:IdPlat IS NOT NULL AND sp.IdPlat = :IdPlat)
       OR (:IdPlat IS NULL AND sp.IdPlat <> :MyIdPlat))
  AND IsNull(h.InvStatus, 99) NOT IN (5, 6, 7, 9);

-- A document number written with a blank inside ("12 3") loses its first blank.
UPDATE #tbSver2
SET NumDoc = CONCAT(LEFT(NumDoc, CHARINDEX(' ', NumDoc) - 1),
                    SUBSTRING(NumDoc, CHARINDEX(' ', NumDoc) + 1, 50))
WHERE CHARINDEX(' ', NumDoc) > 0;

-- Invoices that a corrected invoice (type 3) of the period replaces, as selected here...
DROP TABLE IF EXISTS #tbSverSup;

CREATE TABLE #tbSverSup (
    Id1           int,
    NSF           varchar(30) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdSender      int,
    CompilingYear int,
    Number        bigint
);

INSERT INTO #tbSverSup (Id1, NSF, IdSender, CompilingYear, Number)
SELECT s2.Id1, s2.NSF, s2.IdPredpr, s2.CompilingYear, s2.Number
FROM #tbSver2 s2
WHERE EXISTS (SELECT 1 FROM MainDataBase..invoices c
              WHERE c.invoice = s2.NSF AND c.DocumentType = 3
                AND c.DateTransaction BETWEEN :FirstDate AND :SecDate
                AND c.sv = 0 AND c.TotalCostVat <> 0);

CREATE INDEX IX_tbSverSup ON #tbSverSup (IdSender, Number);

-- ...are annulled in their status on the portal (each status found by the invoice's key)...
UPDATE MainDataBase..history SET InvStatus = 7
FROM #tbSverSup u
WHERE u.IdSender = history.IdSender AND u.Number = history.Number
  AND u.CompilingYear = history.CompilingYear;

-- ...and left out of the reconciliation.
DELETE FROM #tbSver2
WHERE Id1 IN (SELECT Id1 FROM #tbSverSup);

DROP TABLE IF EXISTS #tbSverSup;

-- Numeric document numbers are compared by value: leading zeros go (only numbers written with
-- them change). A number is converted only when it is 1 to 38 digits, with a leading minus or
-- without, and only inside the CASE that tests it, as the server does not promise to test a
-- condition before it converts: any other number (an exponent, a currency sign, a lone sign,
-- more digits than a decimal holds) stays as written instead of ending the reconciliation.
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

-- VAT of each invoice by rate: 10, 20, 25 per cent and the calculated rate, from the
-- invoice's own lines (gathered once per row, then written to the row).
UPDATE #tbSver2
SET SumNDS10 = v.SumNDS10, SumNDS20 = v.SumNDS20, SumNDS25 = v.SumNDS25,
    SumNDSrst = v.SumNDSrst
FROM (SELECT s2.Id1,
             ROUND(SUM(CASE WHEN r.IdRateType = 1 AND r.Rate = 10 THEN r.SummaVat END), 2)
                 AS SumNDS10,
             ROUND(SUM(CASE WHEN r.IdRateType = 1 AND r.Rate = 20 THEN r.SummaVat END), 2)
                 AS SumNDS20,
             ROUND(SUM(CASE WHEN r.IdRateType = 1 AND r.Rate = 25 THEN r.SummaVat END), 2)
                 AS SumNDS25,
             ROUND(SUM(CASE WHEN r.IdRateType = 4 THEN r.SummaVat END), 2) AS SumNDSrst
      FROM #tbSver2 s2
      JOIN MainDataBase..roster r
        ON r.IdSender = s2.IdPredpr
       AND r.CompilingYear = s2.CompilingYear
       AND r.Number = s2.Number
      WHERE :KS <> 0
      GROUP BY s2.Id1) v
WHERE v.Id1 = #tbSver2.Id1;

CREATE INDEX IX_tbSver2_Key ON #tbSver2 (IdPlat, NumDoc, DateDoc);

CREATE INDEX IX_tbSver1_Key ON #tbSver1 (IdPlat, NumDoc, DateDoc);

-- Matching: an invoice and a bookkeeping document pair up when partner, number, date and
-- direction agree; amounts play no part. Unmatched rows of either side stay on their own,
-- marked as rows without bookkeeping side (0) or without invoice side (1). The invoices,
-- read in the order of the key, look their documents up in the same order.
INSERT INTO #tbSver3 (NSF, IdPlatsf, NamePredprsf, UNNsf, NumDocsf, DateDocsf, SumBezNDSsf,
                      SumNDSsf, SumSNDSsf, Number, SeriaSf, SumNDS10, SumNDS20, SumNDS25,
                      SumNDSrst, NumDoc2, invoice, dateTransaction,
                      IdPlat, NamePredpr, UNN, NumDoc, DateDoc, SumBezNDS, SumNDS, SumSNDS, Tara,
                      IdDoc, VidDoc, NumDoc1, IdSchetNDS, NamePredprOb, Seria, IdTipDoc, Pr)
SELECT s2.NSF, s2.IdPlat, s2.NamePredpr, s2.UNN, s2.NumDoc, s2.DateDoc, s2.SumBezNDS,
       s2.SumNDS, s2.SumSNDS, s2.Number, s2.Seria, s2.SumNDS10, s2.SumNDS20, s2.SumNDS25,
       s2.SumNDSrst, s2.NumDoc2, s2.invoice, s2.dateTransaction,
       s1.IdPlat, s1.NamePredpr, s1.UNN, s1.NumDoc, s1.DateDoc, s1.SumBezNDS, s1.SumNDS,
       s1.SumSNDS, s1.Tara, s1.idDoc, s1.VidDoc, s1.NumDoc1, s1.IdSchetNDS, s1.NamePredprOb,
       s1.Seria, IsNull(s2.IdTipDoc, s1.IdTipDoc),
       CASE WHEN s1.UNN IS NULL AND s1.NumDoc IS NULL AND s1.DateDoc IS NULL THEN 0
            WHEN s2.UNN IS NULL AND s2.NumDoc IS NULL AND s2.DateDoc IS NULL THEN 1 END
FROM #tbSver2 s2
FULL OUTER JOIN #tbSver1 s1
  ON s1.IdPlat = s2.IdPlat AND s1.NumDoc = s2.NumDoc AND s1.DateDoc = s2.DateDoc
 AND IsNull(s2.IdTipDoc, 0) = IsNull(s1.IdTipDoc, 0)
ORDER BY IsNull(s2.UNN, s1.UNN) COLLATE SQL_Latin1_General_CP1251_CI_AS,
         IsNull(s2.NumDoc, s1.NumDoc) COLLATE SQL_Latin1_General_CP1251_CI_AS,
         s2.Id1, s1.Id1;

CREATE INDEX IX_tbSver3_Plat ON #tbSver3 (IdPlat, NumDoc);

-- "партнеры с ЭСЧФ": documents of partners without any invoice are left out.
DELETE FROM #tbSver3
WHERE :PrVib = 1
  AND IdPlat IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM #tbSver2 s2 WHERE s2.IdPlat = #tbSver3.IdPlat);

-- "документы с ЭСЧФ": only documents whose number an invoice of the partner names, and the
-- invoices naming a number that some document carries, whatever the dates.
DELETE FROM #tbSver3
WHERE :PrVib = 2
  AND ((IdPlat IS NOT NULL AND NumDoc IS NOT NULL
        AND NOT EXISTS (SELECT 1 FROM #tbSver2 s2
                        WHERE s2.IdPlat = #tbSver3.IdPlat AND s2.NumDoc = #tbSver3.NumDoc))
    OR (IdPlat IS NULL AND NumDoc IS NULL
        AND NOT EXISTS (SELECT 1 FROM #tbSver3 b
                        WHERE b.IdPlat = #tbSver3.IdPlatsf AND b.NumDoc = #tbSver3.NumDocsf)));

-- Differences by group: the rows of one partner, number and direction (the date plays no
-- part). Several invoices on one document value: their sum minus that value; one invoice
-- value on several documents: that value minus their sum; several of both: the distinct
-- values against each other. (A group has one distinct value where its least and greatest
-- are equal.) A zero difference is stored as none; only groups with a difference are kept
-- and written to their rows, the others' rows stay without one.
-- A goods document without a number (null or blank) shares its number with no other
-- document: it is a group of its own, told apart by Own, its row's Id1 (0 for every other
-- row), here and where differences cancel out below.
DROP TABLE IF EXISTS #tbSverRas;

CREATE TABLE #tbSverRas (
    IdPlat    int,
    NumDoc    varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdTipDoc  tinyint,
    Own       int,
    RasBezNDS decimal(18,2),
    RasNDS    decimal(18,2),
    FromId1   int,
    ToId1     int,
    MixBezNDS int,
    MixNDS    int
);

-- Several of both on either amount are rare: such groups are only marked here, with the
-- range of their rows, and their distinct values summed below.
INSERT INTO #tbSverRas (IdPlat, NumDoc, IdTipDoc, Own, RasBezNDS, RasNDS, FromId1, ToId1,
                        MixBezNDS, MixNDS)
SELECT d.IdPlat, d.NumDoc, d.IdTipDoc, d.Own, d.RasBezNDS, d.RasNDS, d.FromId1, d.ToId1,
       d.MixBezNDS, d.MixNDS
FROM (SELECT g.IdPlat, g.NumDoc, g.IdTipDoc, g.Own,
             NULLIF(ROUND(CASE WHEN MIN(g.B) = MAX(g.B) THEN SUM(g.I) - MIN(g.B)
                               WHEN MIN(g.I) = MAX(g.I) THEN MIN(g.I) - SUM(g.B) END, 2), 0)
                 AS RasBezNDS,
             NULLIF(ROUND(CASE WHEN MIN(g.BV) = MAX(g.BV) THEN SUM(g.IV) - MIN(g.BV)
                               WHEN MIN(g.IV) = MAX(g.IV) THEN MIN(g.IV) - SUM(g.BV) END, 2), 0)
                 AS RasNDS,
             MIN(g.Id1) AS FromId1, MAX(g.Id1) AS ToId1,
             CASE WHEN MIN(g.B) <> MAX(g.B) AND MIN(g.I) <> MAX(g.I) THEN 1 ELSE 0 END
                 AS MixBezNDS,
             CASE WHEN MIN(g.BV) <> MAX(g.BV) AND MIN(g.IV) <> MAX(g.IV) THEN 1 ELSE 0 END
                 AS MixNDS
      FROM (SELECT Id1, IsNull(IdPlatsf, IdPlat) AS IdPlat,
                   IsNull(IsNull(NumDocsf, NumDoc), '') COLLATE SQL_Latin1_General_CP1251_CI_AS
                       AS NumDoc,
                   IdTipDoc,
                   CASE WHEN VidDoc = 1 AND LEN(IsNull(NumDoc, '')) = 0 THEN Id1 ELSE 0 END
                       AS Own,
                   IsNull(SumBezNDSsf, 0) AS I, IsNull(SumBezNDS, 0) AS B,
                   IsNull(SumNDSsf, 0) AS IV, IsNull(SumNDS, 0) AS BV
            FROM #tbSver3
            WHERE IdTipDoc IS NOT NULL) g
      GROUP BY g.IdPlat, g.NumDoc, g.IdTipDoc, g.Own) d
WHERE d.RasBezNDS IS NOT NULL OR d.RasNDS IS NOT NULL OR d.MixBezNDS = 1 OR d.MixNDS = 1;

UPDATE #tbSverRas
SET RasBezNDS = CASE WHEN MixBezNDS = 1 THEN NULLIF(ROUND(
        (SELECT SUM(DISTINCT IsNull(t.SumBezNDSsf, 0)) - SUM(DISTINCT IsNull(t.SumBezNDS, 0))
         FROM #tbSver3 t
         WHERE t.Id1 BETWEEN #tbSverRas.FromId1 AND #tbSverRas.ToId1
           AND t.IdTipDoc = #tbSverRas.IdTipDoc
           AND IsNull(t.IdPlatsf, t.IdPlat) = #tbSverRas.IdPlat
           AND IsNull(IsNull(t.NumDocsf, t.NumDoc), '') = #tbSverRas.NumDoc
           AND CASE WHEN t.VidDoc = 1 AND LEN(IsNull(t.NumDoc, '')) = 0 THEN t.Id1 ELSE 0 END
               = #tbSverRas.Own), 2), 0)
                     ELSE RasBezNDS END,
    RasNDS = CASE WHEN MixNDS = 1 THEN NULLIF(ROUND(
        (SELECT SUM(DISTINCT IsNull(t.SumNDSsf, 0)) - SUM(DISTINCT IsNull(t.SumNDS, 0))
         FROM #tbSver3 t
         WHERE t.Id1 BETWEEN #tbSverRas.FromId1 AND #tbSverRas.ToId1
           AND t.IdTipDoc = #tbSverRas.IdTipDoc
           AND IsNull(t.IdPlatsf, t.IdPlat) = #tbSverRas.IdPlat
           AND IsNull(IsNull(t.NumDocsf, t.NumDoc), '') = #tbSverRas.NumDoc
           AND CASE WHEN t.VidDoc = 1 AND LEN(IsNull(t.NumDoc, '')) = 0 THEN t.Id1 ELSE 0 END
               = #tbSverRas.Own), 2), 0)
                  ELSE RasNDS END
WHERE MixBezNDS = 1 OR MixNDS = 1;

DELETE FROM #tbSverRas
WHERE RasBezNDS IS NULL AND RasNDS IS NULL;

CREATE INDEX IX_tbSverRas ON #tbSverRas (IdPlat, NumDoc, IdTipDoc);

UPDATE #tbSver3
SET RasBezNDS = r.RasBezNDS, RasNDS = r.RasNDS
FROM #tbSverRas r
WHERE #tbSver3.IdTipDoc IS NOT NULL
  AND r.IdPlat = IsNull(#tbSver3.IdPlatsf, #tbSver3.IdPlat)
  AND r.NumDoc = IsNull(IsNull(#tbSver3.NumDocsf, #tbSver3.NumDoc), '')
  AND r.IdTipDoc = #tbSver3.IdTipDoc
  AND r.Own = CASE WHEN #tbSver3.VidDoc = 1 AND LEN(IsNull(#tbSver3.NumDoc, '')) = 0
                   THEN #tbSver3.Id1 ELSE 0 END;

DROP TABLE IF EXISTS #tbSverRas;

-- Groups whose differences cancel out across directions (an invoice and a document booked
-- the other way round, a document against a lone invoice) are no differences either.
DROP TABLE IF EXISTS #tbSver4;

CREATE TABLE #tbSver4 (
    IdPlat    int,
    NumDoc    varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    Own       int,
    RasBezNDS decimal(18,2),
    RasNDS    decimal(18,2),
    FromId1   int,
    ToId1     int
);

-- A difference is never zero, so only a group with more than one difference can cancel out;
-- its distinct differences are summed below, within the range of its rows.
INSERT INTO #tbSver4 (IdPlat, NumDoc, Own, FromId1, ToId1)
SELECT g.IdPlat, g.NumDoc, g.Own, MIN(g.Id1), MAX(g.Id1)
FROM (SELECT Id1, IsNull(IdPlatsf, IdPlat) AS IdPlat,
             IsNull(IsNull(NumDocsf, NumDoc), '') COLLATE SQL_Latin1_General_CP1251_CI_AS
                 AS NumDoc,
             CASE WHEN VidDoc = 1 AND LEN(IsNull(NumDoc, '')) = 0 THEN Id1 ELSE 0 END AS Own,
             RasBezNDS, Pr, VidDoc
      FROM #tbSver3
      WHERE RasBezNDS IS NOT NULL) g
GROUP BY g.IdPlat, g.NumDoc, g.Own
HAVING MIN(g.RasBezNDS) <> MAX(g.RasBezNDS)
   AND ((COUNT(*) > 1
         AND SUM(CASE WHEN g.Pr = 1 THEN 1 ELSE 0 END) > 0
         AND SUM(CASE WHEN g.Pr = 1 THEN 0 ELSE 1 END) > 0)
     OR (SUM(CASE WHEN g.VidDoc = 1 THEN 1 ELSE 0 END) > 0
         AND SUM(CASE WHEN g.VidDoc = 7 THEN 1 ELSE 0 END) = 0
         AND SUM(CASE WHEN g.VidDoc IS NULL THEN 1 ELSE 0 END) > 0));

UPDATE #tbSver4
SET RasBezNDS = (SELECT ROUND(SUM(DISTINCT t.RasBezNDS), 2)
                 FROM #tbSver3 t
                 WHERE t.Id1 BETWEEN #tbSver4.FromId1 AND #tbSver4.ToId1
                   AND t.RasBezNDS IS NOT NULL
                   AND IsNull(t.IdPlatsf, t.IdPlat) = #tbSver4.IdPlat
                   AND IsNull(IsNull(t.NumDocsf, t.NumDoc), '') = #tbSver4.NumDoc
                   AND CASE WHEN t.VidDoc = 1 AND LEN(IsNull(t.NumDoc, '')) = 0 THEN t.Id1
                            ELSE 0 END = #tbSver4.Own),
    RasNDS = (SELECT ROUND(SUM(DISTINCT IsNull(t.RasNDS, 0)), 2)
              FROM #tbSver3 t
              WHERE t.Id1 BETWEEN #tbSver4.FromId1 AND #tbSver4.ToId1
                AND t.RasBezNDS IS NOT NULL
                AND IsNull(t.IdPlatsf, t.IdPlat) = #tbSver4.IdPlat
                AND IsNull(IsNull(t.NumDocsf, t.NumDoc), '') = #tbSver4.NumDoc
                AND CASE WHEN t.VidDoc = 1 AND LEN(IsNull(t.NumDoc, '')) = 0 THEN t.Id1
                         ELSE 0 END = #tbSver4.Own);

CREATE INDEX IX_tbSver4 ON #tbSver4 (IdPlat, NumDoc);

UPDATE #tbSver3 SET RasBezNDS = NULL, RasNDS = NULL
WHERE EXISTS (SELECT 1 FROM #tbSver4 c
              WHERE c.IdPlat = IsNull(#tbSver3.IdPlatsf, #tbSver3.IdPlat)
                AND c.NumDoc = IsNull(IsNull(#tbSver3.NumDocsf, #tbSver3.NumDoc), '')
                AND c.Own = CASE WHEN #tbSver3.VidDoc = 1 AND LEN(IsNull(#tbSver3.NumDoc, '')) = 0
                                 THEN #tbSver3.Id1 ELSE 0 END
                AND c.RasBezNDS = 0 AND c.RasNDS = 0);

DROP TABLE IF EXISTS #tbSver4;

-- Several equal invoices on one document: the latest keeps the document, each earlier one
-- stands alone with its own amounts as its difference (none where an amount is zero).
DROP TABLE IF EXISTS #tbSver5;

CREATE TABLE #tbSver5 (
    IdPlatsf    int,
    NumDocsf    varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDocsf   datetime,
    SumBezNDSsf decimal(18,2),
    SumNDSsf    decimal(18,2),
    Number      bigint
);

INSERT INTO #tbSver5 (IdPlatsf, NumDocsf, DateDocsf, SumBezNDSsf, SumNDSsf, Number)
SELECT IdPlatsf, NumDocsf, DateDocsf, SumBezNDSsf, SumNDSsf, MAX(Number)
FROM #tbSver3
WHERE (Pr = 0 OR Pr IS NULL) AND IsNull(RasBezNDS, 0) = 0 AND IsNull(RasNDS, 0) = 0
GROUP BY IdPlatsf, NumDocsf, DateDocsf, SumBezNDSsf, SumNDSsf
HAVING COUNT(*) > 1;

CREATE INDEX IX_tbSver5 ON #tbSver5 (IdPlatsf, NumDocsf);

UPDATE #tbSver3
SET IdPlat = NULL, NamePredpr = NULL, UNN = NULL, NumDoc = NULL, DateDoc = NULL,
    SumBezNDS = NULL, SumNDS = NULL, SumSNDS = NULL, Tara = NULL, IdDoc = NULL, VidDoc = NULL,
    Pr = 0, RasBezNDS = NULLIF(SumBezNDSsf, 0), RasNDS = NULLIF(SumNDSsf, 0)
WHERE EXISTS (SELECT 1 FROM #tbSver5 d
              WHERE d.IdPlatsf = #tbSver3.IdPlatsf AND d.NumDocsf = #tbSver3.NumDocsf
                AND d.DateDocsf = #tbSver3.DateDocsf AND d.SumBezNDSsf = #tbSver3.SumBezNDSsf
                AND d.SumNDSsf = #tbSver3.SumNDSsf AND #tbSver3.Number < d.Number);

DROP TABLE IF EXISTS #tbSver5;

-- One goods document on several invoices: the latest invoice keeps the document, the
-- others stand alone.
DROP TABLE IF EXISTS #tbSver6;

CREATE TABLE #tbSver6 (
    IdPlat    int,
    NumDoc    varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc   datetime,
    SumBezNDS decimal(18,2),
    SumNDS    decimal(18,2),
    Number    bigint
);

INSERT INTO #tbSver6 (IdPlat, NumDoc, DateDoc, SumBezNDS, SumNDS, Number)
SELECT IdPlat, NumDoc, DateDoc, SumBezNDS, SumNDS, MAX(Number)
FROM #tbSver3
WHERE Pr IS NULL AND VidDoc = 1 AND IsNull(RasBezNDS, 0) = 0 AND IsNull(RasNDS, 0) = 0
GROUP BY IdPlat, NumDoc, DateDoc, SumBezNDS, SumNDS
HAVING COUNT(*) > 1;

UPDATE #tbSver3
SET IdPlat = NULL, NamePredpr = NULL, UNN = NULL, NumDoc = NULL, DateDoc = NULL,
    SumBezNDS = NULL, SumNDS = NULL, SumSNDS = NULL, Tara = NULL, IdDoc = NULL, VidDoc = NULL,
    Pr = 0
WHERE Id1 IN (SELECT t.Id1 FROM #tbSver6 d
              JOIN #tbSver3 t
                ON t.IdPlat = d.IdPlat AND t.NumDoc = d.NumDoc AND t.DateDoc = d.DateDoc
               AND t.SumBezNDS = d.SumBezNDS AND t.SumNDS = d.SumNDS AND t.Number < d.Number);

DROP TABLE IF EXISTS #tbSver6;

-- One invoice on several documents: the latest document keeps the invoice, the others
-- stand alone.
DROP TABLE IF EXISTS #tbSver7;

CREATE TABLE #tbSver7 (
    IdPlatsf    int,
    NumDocsf    varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDocsf   datetime,
    SumBezNDSsf decimal(18,2),
    SumNDSsf    decimal(18,2),
    IdDoc       int
);

INSERT INTO #tbSver7 (IdPlatsf, NumDocsf, DateDocsf, SumBezNDSsf, SumNDSsf, IdDoc)
SELECT IdPlatsf, NumDocsf, DateDocsf, SumBezNDSsf, SumNDSsf, MAX(IdDoc)
FROM #tbSver3
WHERE Pr IS NULL
GROUP BY IdPlatsf, NumDocsf, DateDocsf, SumBezNDSsf, SumNDSsf
HAVING COUNT(*) > 1;

CREATE INDEX IX_tbSver7 ON #tbSver7 (IdPlatsf, NumDocsf);

UPDATE #tbSver3
SET IdPlatsf = NULL, NamePredprsf = NULL, UNNsf = NULL, NumDocsf = NULL, DateDocsf = NULL,
    SumBezNDSsf = NULL, SumNDSsf = NULL, SumSNDSsf = NULL, NSF = NULL, Pr = 1
WHERE EXISTS (SELECT 1 FROM #tbSver7 d
              WHERE d.IdPlatsf = #tbSver3.IdPlatsf AND d.NumDocsf = #tbSver3.NumDocsf
                AND d.DateDocsf = #tbSver3.DateDocsf AND d.SumBezNDSsf = #tbSver3.SumBezNDSsf
                AND d.SumNDSsf = #tbSver3.SumNDSsf AND #tbSver3.IdDoc < d.IdDoc);

DROP TABLE IF EXISTS #tbSver7;

-- Invoices that agree with the books are ticked for the export in advance.
UPDATE #tbSver3 SET Ch = 1
WHERE NSF IS NOT NULL AND RasBezNDS IS NULL AND RasNDS IS NULL;

-- An invoice row without a bookkeeping number takes the number as booked from a document
-- of its partner with the same number (the lookup is gathered first, as the rows change, and
-- only for the numbers such rows name).
DROP TABLE IF EXISTS #tbSverNum;

CREATE TABLE #tbSverNum (
    IdPlat  int,
    NumDoc  varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NumDoc1 varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS
);

INSERT INTO #tbSverNum (IdPlat, NumDoc, NumDoc1)
SELECT b.IdPlat, b.NumDoc, MIN(b.NumDoc1)
FROM #tbSver3 b
WHERE :KS <> 0 AND b.NumDoc1 IS NOT NULL
  AND b.Id1 IN (SELECT d.Id1 FROM #tbSver3 f
                JOIN #tbSver3 d ON d.IdPlat = f.IdPlatsf AND d.NumDoc = f.NumDocsf
                WHERE f.NSF IS NOT NULL AND f.NumDoc1 IS NULL)
GROUP BY b.IdPlat, b.NumDoc;

CREATE INDEX IX_tbSverNum ON #tbSverNum (IdPlat, NumDoc);

UPDATE #tbSver3
SET NumDoc1 = (SELECT n.NumDoc1 FROM #tbSverNum n
               WHERE n.IdPlat = #tbSver3.IdPlatsf AND n.NumDoc = #tbSver3.NumDocsf)
WHERE :KS <> 0 AND NSF IS NOT NULL AND NumDoc1 IS NULL;

DROP TABLE IF EXISTS #tbSverNum;

-- The VAT account of invoice rows for their VAT postings: the only account of the VAT
-- posting directory...
UPDATE #tbSver3 SET IdSchetNDS = :IdS
WHERE :KS = 1 AND NSF IS NOT NULL AND IdSchetNDS IS NULL;

-- ...or, with several, the one the partner's documents use (gathered first, as the rows
-- change)...
DROP TABLE IF EXISTS #tbSverSchet;

CREATE TABLE #tbSverSchet (IdPlat int, IdSchetNDS int);

INSERT INTO #tbSverSchet (IdPlat, IdSchetNDS)
SELECT IdPlat, MIN(IdSchetNDS)
FROM #tbSver3
WHERE :KS > 1 AND IdPlat IS NOT NULL AND IdSchetNDS IS NOT NULL
GROUP BY IdPlat;

CREATE INDEX IX_tbSverSchet ON #tbSverSchet (IdPlat);

UPDATE #tbSver3
SET IdSchetNDS = (SELECT c.IdSchetNDS FROM #tbSverSchet c WHERE c.IdPlat = #tbSver3.IdPlatsf)
WHERE :KS > 1 AND NSF IS NOT NULL AND IdSchetNDS IS NULL;

DROP TABLE IF EXISTS #tbSverSchet;

-- ...or else the first account of the directory.
UPDATE #tbSver3 SET IdSchetNDS = (SELECT MIN(IdKt) FROM tbSFProvNDS)
WHERE :KS > 1 AND NSF IS NOT NULL AND IdSchetNDS IS NULL;

-- An invoice standing alone several times with the same contents, ticked, is shown once.
DROP TABLE IF EXISTS #tbSver8;

CREATE TABLE #tbSver8 (
    NSF         varchar(30) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdPlatsf    int,
    NumDocsf    varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDocsf   datetime,
    SumBezNDSsf decimal(18,2),
    SumNDSsf    decimal(18,2),
    SumSNDSsf   decimal(18,2),
    Id1         int
);

INSERT INTO #tbSver8 (NSF, IdPlatsf, NumDocsf, DateDocsf, SumBezNDSsf, SumNDSsf, SumSNDSsf, Id1)
SELECT NSF, IdPlatsf, NumDocsf, DateDocsf, SumBezNDSsf, SumNDSsf, SumSNDSsf, MAX(Id1)
FROM #tbSver3
WHERE IdPlat IS NULL AND NumDoc IS NULL AND DateDoc IS NULL AND SumBezNDS IS NULL
  AND SumNDS IS NULL AND Ch = 1
GROUP BY NSF, IdPlatsf, NumDocsf, DateDocsf, SumBezNDSsf, SumNDSsf, SumSNDSsf
HAVING COUNT(*) > 1;

CREATE INDEX IX_tbSver8 ON #tbSver8 (NSF);

DELETE FROM #tbSver3
WHERE IdPlat IS NULL AND NumDoc IS NULL AND DateDoc IS NULL AND SumBezNDS IS NULL
  AND SumNDS IS NULL AND Ch = 1
  AND EXISTS (SELECT 1 FROM #tbSver8 d
              WHERE d.NSF = #tbSver3.NSF AND d.IdPlatsf = #tbSver3.IdPlatsf
                AND d.NumDocsf = #tbSver3.NumDocsf AND d.DateDocsf = #tbSver3.DateDocsf
                AND d.SumBezNDSsf = #tbSver3.SumBezNDSsf AND d.SumNDSsf = #tbSver3.SumNDSsf
                AND #tbSver3.Id1 < d.Id1);

DROP TABLE IF EXISTS #tbSver8;

-- Calculated VAT rate: a document booked with its VAT inside the amount differs by exactly
-- its VAT; it is taken as agreeing...
UPDATE #tbSver3 SET SumBezNDS = SumSNDS, RasBezNDS = NULL, Ch = 1
WHERE NSF IS NULL AND RasBezNDS = SumNDS AND RasNDS IS NULL;

-- ...and so is an invoice whose difference is exactly its VAT at the calculated rate.
UPDATE #tbSver3 SET SumBezNDS = SumSNDS, RasBezNDS = NULL, Ch = 1
WHERE NSF IS NOT NULL AND RasBezNDS = SumNDSrst AND RasNDS IS NULL
