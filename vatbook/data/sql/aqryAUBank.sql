-- Bank analytics (kinds 2 and 9): the bank accounts kept on the account.
SELECT APB.*, CONCAT(PR.namePredpr, ' - ', APB.RSchet) as label, idPrizBank as kod
FROM tbSprAPrizBank APB
     INNER JOIN tbPredpr PR ON APB.idBank = PR.idPredpr
WHERE idSchetSubSchet = :id
ORDER BY label
