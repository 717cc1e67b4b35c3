-- The partner search by taxpayer number (SearchQuery): the organisations of the search by name
-- whose UNN is like ":pattern" (a bound value, with the same wildcards).
SELECT idPredpr, namePredpr
FROM MainDataBase..tbPredpr
WHERE idPlat <> (SELECT idPredpr FROM MainDataBase..tbNastrPredpr) AND idPredpr = idPlat
  AND UNN LIKE :pattern
ORDER BY namePredpr, idPredpr
