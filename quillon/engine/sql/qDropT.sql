-- Removes the working tables of the last reconciliation.
DROP TABLE IF EXISTS #tbSver1;
DROP TABLE IF EXISTS #tbSver2;
DROP TABLE IF EXISTS #tbSver3;
