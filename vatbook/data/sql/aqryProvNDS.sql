-- The list of the directory. Its sort clause stays the last line, its term two characters
-- after BY: the grid replaces it when the user sorts by another column.
SELECT PBV.*,
       dbo.GetSchetLabel(idDT) as labelDTV,
       dbo.GetSchetLabel(idKT) as labelKTV,
       dbo.GetAUName(idDT,AUDT) as labelAUDTV,
       dbo.GetAUName(idKT, AUKT) as labelAUKTV
FROM buh.dbo.tbSFProvNDS PBV
     LEFT JOIN tbSprSchet SDT ON SDT.idSchetSubSchet = PBV.idDT
     LEFT JOIN tbSprSchet SKT ON SKT.idSchetSubSchet = PBV.idKT
ORDER BY  labelDTV
