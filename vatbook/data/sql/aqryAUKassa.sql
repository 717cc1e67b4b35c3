-- Cash and personnel analytics (kinds 3 and 10): the employees kept on the account.
SELECT APK.*, CONCAT(RTRIM(APK.TabN), ', ', SW.fio) as label, APK.TabN as kod
FROM tbSprAPrizKassa APK
     INNER JOIN Spr_Works SW ON APK.TabN = SW.TabN
WHERE idSchetSubSchet = :id
ORDER BY label
