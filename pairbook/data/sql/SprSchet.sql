SELECT sp.kodSchet, sp.kodSubSchet, sp.idSchetSubSchet
FROM MainDataBase.dbo.tbSprSchet sp
WHERE sp.PrizBlok=0 and IdPrizLog<>21
ORDER BY kodSchet, KodSubSchet
