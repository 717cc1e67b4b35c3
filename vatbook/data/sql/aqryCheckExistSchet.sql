SELECT * FROM tbSprSchet
WHERE kodSchet = :ks
AND kodSubSchet = :ss
