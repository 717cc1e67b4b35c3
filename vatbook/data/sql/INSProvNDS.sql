-- The columns are named, so that the values do not depend on the order of the table's columns.
INSERT INTO buh.dbo.tbSFProvNDS (idDT, idKT, AUDT, AUKT, PrNDS, NumSpr, IdNDSDt, IdNDSKt)
VALUES (:idDT, :idKT, :AUDT, :AUKT, :PrNDS, :NumSpr, :IdNDSDt, :IdNDSKt);

-- into :id1
-- The new posting is the newest row holding its values: a row that another user added in the
-- meantime is never taken for it.
SELECT MAX(id1) FROM buh.dbo.tbSFProvNDS
WHERE (idDT = :idDT OR (idDT IS NULL AND :idDT IS NULL))
  AND (idKT = :idKT OR (idKT IS NULL AND :idKT IS NULL))
  AND (AUDT = :AUDT OR (AUDT IS NULL AND :AUDT IS NULL))
  AND (AUKT = :AUKT OR (AUKT IS NULL AND :AUKT IS NULL))
  AND PrNDS = :PrNDS
  AND NumSpr = :NumSpr
  AND (IdNDSDt = :IdNDSDt OR (IdNDSDt IS NULL AND :IdNDSDt IS NULL))
  AND (IdNDSKt = :IdNDSKt OR (IdNDSKt IS NULL AND :IdNDSKt IS NULL))
