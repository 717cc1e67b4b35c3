-- The partner search by name (SearchQuery): the organisations that pay for themselves, the own
-- company aside, whose name is like ":pattern" (a bound value: "%", "_" and "[...]" act as
-- wildcards, a quote is a quote). Unlike the partner box's list, banks are found too.
SELECT idPredpr, namePredpr
FROM MainDataBase..tbPredpr
WHERE idPlat <> (SELECT idPredpr FROM MainDataBase..tbNastrPredpr) AND idPredpr = idPlat
  AND namePredpr LIKE :pattern
ORDER BY namePredpr, idPredpr
