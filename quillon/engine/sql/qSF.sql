-- The result of the reconciliation for the grid: each row shows the bookkeeping side's
-- partner, number and date, or the invoice's where the row has no document; ordered by
-- partner, then by number as a number (shorter first), the matched row before the others.
SELECT Id1, Ch AS ch, NSF,
       IsNull(NamePredpr, NamePredprsf) AS NamePredpr,
       IsNull(UNN, UNNsf) AS UNN,
       IsNull(NumDoc, NumDocsf) AS NumDoc,
       IsNull(DateDoc, DateDocsf) AS DateDoc,
       SumBezNDSsf, SumBezNDS, SumNDSsf, SumNDS, SumSNDSsf, SumSNDS, RasBezNDS, RasNDS,
       ChColor AS chColor, NamePredprOb, Seria, SeriaSf, Tara, invoice, dateTransaction
FROM #tbSver3
ORDER BY IsNull(NamePredpr, NamePredprsf) COLLATE SQL_Latin1_General_CP1251_CI_AS,
         LEN(IsNull(NumDoc, NumDocsf)),
         IsNull(NumDoc, NumDocsf) COLLATE SQL_Latin1_General_CP1251_CI_AS,
         Pr, Id1
