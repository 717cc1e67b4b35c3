-- Partners for the partner box: every organisation other than the own company that is no
-- bank and pays for itself.
SELECT IdPredpr, NamePredpr AS namePredpr
FROM MainDataBase..tbPredpr
WHERE (IdPlat IS NULL OR IdPlat NOT IN (SELECT IdPredpr FROM MainDataBase..tbNastrPredpr))
  AND KodMFO IS NULL
  AND IsNull(IdPlat, IdPredpr) = IdPredpr
ORDER BY NamePredpr
