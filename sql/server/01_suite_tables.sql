-- The suite's own tables in the database buh, for an administrator to run once on the
-- customer's server (SQL Server 2016 or later) before the programs are first used. The
-- accounting database's own tables are never changed here.

USE buh;

-- Posting-pair directory (Pairbook): the debit/credit account pairs whose postings count as
-- goods amount (Prizn 0) or as VAT (Prizn 1). Accounts are idSchetSubSchet of
-- MainDataBase.dbo.tbSprSchet.
CREATE TABLE dbo.tbSFSverka (
    idSFSverka        int IDENTITY(1,1) NOT NULL,
    idSchetSubSchetDT int NULL,
    idSchetSubSchetKT int NULL,
    Prizn             bit NULL,
    CONSTRAINT PK_tbSFSverka PRIMARY KEY CLUSTERED (idSFSverka)
);

-- A pair stands once with each sign: Pairbook tests this before it writes, the index keeps it
-- against any other writer.
CREATE UNIQUE INDEX IX_tbSFSverka_Pair
    ON dbo.tbSFSverka (Prizn, idSchetSubSchetDT, idSchetSubSchetKT);

-- The selection batches and the clean-up join every sum line to the directory by its pair.
CREATE INDEX IX_tbSFSverka_Schet
    ON dbo.tbSFSverka (idSchetSubSchetDT, idSchetSubSchetKT) INCLUDE (Prizn);

-- VAT posting directory (Vatbook): the postings the export forms in an accounting note. The
-- columns after id1 stand in this order because Vatbook's insert lists its values without
-- naming them.
CREATE TABLE dbo.tbSFProvNDS (
    id1     int IDENTITY(1,1) NOT NULL,
    idDT    int NULL,
    idKT    int NULL,
    AUDT    varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS NULL,
    AUKT    varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS NULL,
    PrNDS   smallint NOT NULL DEFAULT 0,
    NumSpr  int NULL,
    IdNDSDt int NULL,
    IdNDSKt int NULL,
    CONSTRAINT PK_tbSFProvNDS PRIMARY KEY CLUSTERED (id1)
);

-- One posting is stored once (nulls count as equal, trailing blanks of the analytic codes do
-- not count). Vatbook tells a second one by the word "duplicate" in the server's message.
CREATE UNIQUE INDEX IX_tbSFProvNDS_Posting
    ON dbo.tbSFProvNDS (idDT, idKT, AUDT, AUKT, PrNDS);

-- The selection batch counts the VAT accounts in use and takes the lowest of them.
CREATE INDEX IX_tbSFProvNDS_idKT ON dbo.tbSFProvNDS (idKT);
