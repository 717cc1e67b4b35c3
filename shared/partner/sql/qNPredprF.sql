-- The partners of the partner box whose name matches a pattern (":param", "%" and "_" as
-- wildcards), for the partner finder; the same organisations as qNPredpr.
SELECT IdPredpr, NamePredpr AS namePredpr
FROM MainDataBase..tbPredpr
WHERE IdPlat NOT IN (SELECT IdPredpr FROM MainDataBase..tbNastrPredpr)
  AND KodMFO IS NULL
  AND IsNull(IdPlat, IdPredpr) = IdPredpr
  AND NamePredpr LIKE :param
ORDER BY NamePredpr
