-- The result of the window's reconciliation for its grid: each row shows the bookkeeping
-- side's partner, number and date, or the invoice's where the row has no document; ordered by
-- partner, then by number as a number (shorter first), the matched row first, then the
-- invoice alone, then the document alone.
SELECT NSF,
       IsNull(NamePredpr, NamePredprsf) AS NamePredpr,
       IsNull(UNN, UNNsf) AS UNN,
       IsNull(NumDoc, NumDocsf) AS NumDoc,
       IsNull(DateDoc, DateDocsf) AS DateDoc,
       SumBezNDSsf, SumBezNDS, SumNDSsf, SumNDS, SumSNDSsf, SumSNDS, RasBezNDS, RasNDS
FROM #tbSver3
ORDER BY IsNull(NamePredpr, NamePredprsf) COLLATE SQL_Latin1_General_CP1251_CI_AS,
         LEN(IsNull(NumDoc, NumDocsf)),
         IsNull(NumDoc, NumDocsf) COLLATE SQL_Latin1_General_CP1251_CI_AS,
         Pr
