-- The account texts are formatted by the program from the codes, as in the account boxes;
-- a pair whose account left the chart keeps null codes and so an empty text.
SELECT s.idSchetSubSchetDT AS DTid, s.idSchetSubSchetKT AS KTid, s.Prizn AS prizn,
       s.idSFSverka,
       SSDT.kodSchet AS kodSchetDT, SSDT.kodSubSchet AS kodSubSchetDT,
       SSKT.kodSchet AS kodSchetKT, SSKT.kodSubSchet AS kodSubSchetKT
FROM tbSFSverka s
LEFT JOIN MainDataBase.dbo.tbSprSchet SSDT ON SSDT.idSchetSubSchet = s.idSchetSubSchetDT
LEFT JOIN MainDataBase.dbo.tbSprSchet SSKT ON SSKT.idSchetSubSchet = s.idSchetSubSchetKT
ORDER BY SSDT.kodSchet, SSDT.kodSubSchet, SSKT.kodSchet, SSKT.kodSubSchet, s.idSFSverka
