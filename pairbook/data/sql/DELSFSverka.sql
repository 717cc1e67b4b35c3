DELETE FROM tbSFSverka WHERE idSFSverka=:id
