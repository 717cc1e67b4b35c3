-- The three working tables of one reconciliation, temporary tables of the connection's
-- session. Texts compare under the accounting database's collation so that they join its
-- columns without a clash; object name and series keep the server's default.

-- Bookkeeping side: one row per goods document or accounting-note document.
CREATE TABLE #tbSver1 (
    Id1          int identity(1,1),
    idDoc        int,
    IdPredpr     int,
    NumDoc       varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc      datetime,
    UNN          varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NamePredpr   varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdPlat       int,
    SumBezNDS    decimal(18,2),
    SumNDS       decimal(18,2),
    SumSNDS      decimal(18,2),
    Tara         decimal(18,2),
    VidDoc       tinyint,
    IdTipDoc     tinyint,
    NumDoc1      varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdSchetNDS   int,
    NamePredprOb varchar(150),
    Seria        varchar(25)
);

-- Invoice side: one row per invoice and document it names.
CREATE TABLE #tbSver2 (
    Id1             int identity(1,1),
    IdPredpr        int,
    NumDoc          varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc         datetime,
    UNN             varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NamePredpr      varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdPlat          int,
    SumBezNDS       decimal(18,2),
    SumNDS          decimal(18,2),
    SumSNDS         decimal(18,2),
    NSF             varchar(30) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdTipDoc        tinyint,
    Number          bigint,
    SumNDS10        decimal(18,2),
    SumNDS20        decimal(18,2),
    SumNDS25        decimal(18,2),
    SumNDSrst       decimal(18,2),
    NumDoc2         varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    Seria           varchar(25) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DocumentType    tinyint,
    invoice         varchar(25) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    dateTransaction datetime,
    -- The invoice's own year: its status and lines are found by it, not by reading NSF, whose
    -- positions hold only for a nine-digit taxpayer number.
    CompilingYear   int
);

-- The result: one row per matched pair or unmatched row; "sf" columns are the invoice side.
CREATE TABLE #tbSver3 (
    Id1             int identity(1,1),
    NSF             varchar(30) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdPlatsf        int,
    NamePredprsf    varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    UNNsf           varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NumDocsf        varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDocsf       datetime,
    SumBezNDSsf     decimal(18,2),
    SumNDSsf        decimal(18,2),
    SumSNDSsf       decimal(18,2),
    IdPlat          int,
    NamePredpr      varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    UNN             varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NumDoc          varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc         datetime,
    SumBezNDS       decimal(18,2),
    SumNDS          decimal(18,2),
    SumSNDS         decimal(18,2),
    Tara            decimal(18,2),
    Pr              int,
    RasBezNDS       decimal(18,2),
    RasNDS          decimal(18,2),
    IdDoc           int,
    VidDoc          tinyint,
    IdTipDoc        tinyint,
    Ch              bit NOT NULL DEFAULT 0,
    Number          bigint,
    SumNDS10        decimal(18,2),
    SumNDS20        decimal(18,2),
    SumNDS25        decimal(18,2),
    SumNDSrst       decimal(18,2),
    NumDoc1         varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NumDoc2         varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdSchetNDS      int,
    ChColor         bit NOT NULL DEFAULT 0,
    NamePredprOb    varchar(150),
    Seria           varchar(25),
    SeriaSf         varchar(25),
    invoice         varchar(25) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    dateTransaction datetime
);
