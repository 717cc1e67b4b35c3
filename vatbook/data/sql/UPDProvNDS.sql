UPDATE buh.dbo.tbSFProvNDS
SET idDT = :idDT,
    idKT = :idKT,
    AUDT = :AUDT,
    AUKT = :AUKT,
    PrNDS = :PrNDS,
    IdNDSDt = :IdNDSDt,
    IdNDSKt = :IdNDSKt,
    NumSPr = :NumSpr
WHERE id1 = :id1
