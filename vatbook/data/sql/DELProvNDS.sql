DELETE FROM buh.dbo.tbSFProvNDS
WHERE id1 = :id1
