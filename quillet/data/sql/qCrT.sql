-- The working tables of the window's reconciliation: temporary tables of its own connection,
-- so that two windows or two workstations never see or drop each other's. Made afresh before
-- each formation. Texts compare under the accounting database's collation so that they join
-- its columns without a clash. A taxpayer number is as wide as the organisations' own column.

DROP TABLE IF EXISTS #tbSver1;

DROP TABLE IF EXISTS #tbSver2;

DROP TABLE IF EXISTS #tbSver3;

DROP TABLE IF EXISTS #tbSverHeld;

-- Bookkeeping side: one row per incoming goods document or accounting-note line.
CREATE TABLE #tbSver1 (
    Id1        int identity(1,1),
    idDoc      int,
    IdPredpr   int,
    NumDoc     varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc    datetime,
    UNN        varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NamePredpr varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdPlat     int,
    SumBezNDS  decimal(18,2),
    SumNDS     decimal(18,2),
    SumSNDS    decimal(18,2),
    VidDoc     tinyint,
    IdUsl      int
);

-- Invoice side: one row per invoice and document it names, with the invoice's own key.
CREATE TABLE #tbSver2 (
    Id1           int identity(1,1),
    idDoc         int,
    IdPredpr      int,
    NumDoc        varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc       datetime,
    UNN           varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NamePredpr    varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdPlat        int,
    SumBezNDS     decimal(18,2),
    SumNDS        decimal(18,2),
    SumSNDS       decimal(18,2),
    NSF           varchar(30),
    IdSender      int,
    CompilingYear int,
    Number        bigint
);

-- The result: one row per matched pair or unmatched row of either side; "sf" columns are the
-- invoice side, IdSender, CompilingYear and Number the key of its invoice.
CREATE TABLE #tbSver3 (
    NSF           varchar(30),
    IdPlatsf      int,
    NamePredprsf  varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    UNNsf         varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NumDocsf      varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDocsf     datetime,
    SumBezNDSsf   decimal(18,2),
    SumNDSsf      decimal(18,2),
    SumSNDSsf     decimal(18,2),
    IdPlat        int,
    NamePredpr    varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    UNN           varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NumDoc        varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc       datetime,
    SumBezNDS     decimal(18,2),
    SumNDS        decimal(18,2),
    SumSNDS       decimal(18,2),
    Pr            int,
    RasBezNDS     decimal(18,2),
    RasNDS        decimal(18,2),
    IdDoc         int,
    VidDoc        tinyint,
    IdSender      int,
    CompilingYear int,
    Number        bigint
);

-- The marks find an invoice's rows by its key.
CREATE INDEX IX_tbSver3_Invoice ON #tbSver3 (IdSender, CompilingYear, Number);

-- Invoices of an export whose file could not be copied: they and their groups stay unmarked.
CREATE TABLE #tbSverHeld (
    NSF      varchar(30),
    IdPlat   int,
    NumDoc   varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS
)
