-- The chart of accounts with the kind of each account's analytics (SchetPriz).
SELECT idSchetSubSchet, SchetPriz
FROM tbSprSchet
ORDER BY kodSchet, kodSubSchet
