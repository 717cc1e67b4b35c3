-- Partners for the partner box: every organisation other than the own company that is no
-- bank and pays for itself. One without a payer is left out: its documents carry no payer
-- the reconciliation could find.
SELECT IdPredpr, NamePredpr AS namePredpr
FROM MainDataBase..tbPredpr
WHERE IdPlat NOT IN (SELECT IdPredpr FROM MainDataBase..tbNastrPredpr)
  AND KodMFO IS NULL
  AND IsNull(IdPlat, IdPredpr) = IdPredpr
ORDER BY NamePredpr
