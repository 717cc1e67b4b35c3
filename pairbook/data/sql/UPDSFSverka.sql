-- Nothing is written when the new triple exists already, in another row or in this one.
UPDATE tbSFSverka
SET Prizn = :Prizn, idSchetSubSchetDT = :SubSchetDT, idSchetSubSchetKT = :SubSchetKT
WHERE idSFSverka = :id
  AND NOT EXISTS (
    SELECT 1 FROM tbSFSverka o WITH (UPDLOCK, HOLDLOCK)
    WHERE o.Prizn = :Prizn AND o.idSchetSubSchetDT = :SubSchetDT
      AND o.idSchetSubSchetKT = :SubSchetKT)
