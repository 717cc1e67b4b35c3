-- General analytics with a VAT rate (kinds 4 and 5): the analytic's name and rate, or the
-- employee's name where the analytic has no code.
SELECT *,
  CASE IsNull(APS.kodAPrizSchet,'') WHEN '' THEN IsNull(SW.fio,'!нет ФИО!')
   ELSE CONCAT(RTrim(APS.nameAPrizSchet), ', ',
               IsNull(CAST(NDS.NDS AS varchar(10)),'!нет ставки!')) END as label,
  CASE IsNull(APS.kodAPrizSchet,'') WHEN '' THEN RTRIM(APS.TabN) ELSE kodAPrizSchet END as kod
FROM tbSprAprizSchet APS
     LEFT OUTER JOIN tbSprNDS NDS ON NDS.idNds = APS.idNDS
     LEFT OUTER JOIN Spr_Works SW ON SW.TabN = APS.tabN
WHERE APS.idSchetSubSchet = :id
ORDER BY label
