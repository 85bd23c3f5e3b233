-- Data database RUK16.MDB of the year: every per-taxpayer table but Contribuyentes, the
-- entries, the stored forms and the model-184 tables. The build lays it out as the template
-- _RUK16.MDB in the year folder, from which start-up seeds a missing RUK16.MDB, and against
-- which the database analysis checks the RUK16.MDB of the user. Per-taxpayer tables are keyed by
-- Codigo and Contador (index Principal). Contador is assigned on insertion, may be written
-- explicitly (code copy, exchange import), and is not unique on its own.

-- Jet DDL, one statement per ";". Column order is the order of the fields of the window that
-- keeps the table, then the columns that only code writes: copies by field list and by position
-- depend on it. Where a column has no type of its own, the type comes from the format code of
-- its window field (README.md).

-- Direct-estimation activities of a taxpayer. Kept by the direct-estimation card. The quarterly
-- amounts are rewritten by the accumulation of entries when the entry window leaves a taxpayer
-- and read by the model-130 and 184 imports and the listings. The year transfer turns the module
-- activities that leave objective estimation into rows here.
CREATE TABLE [Actividades Directas] (
    [Codigo] TEXT(9),                        -- taxpayer code
    [Contador] COUNTER,
    [TipoActividad] TEXT(1),                 -- format "LA1", list TIPOACTI: "E"/"P"/"A"/"T"
    [Epigrafe] TEXT(5),                      -- format "A05"
    [Descripcion] TEXT(40),                  -- format "A40"
    [Domicilio] TEXT(40),                    -- format "A30", widened: the year transfer copies 40-character module addresses here
    [CodigoPostal] TEXT(5),                  -- format "A05"
    [Poblacion] TEXT(40),                    -- format "A20", widened for the same copy
    [Provincia] TEXT(40),                    -- format "A20", widened for the same copy
    [Regimen] TEXT(1),                       -- format "LA1", list REGIMEN: "S"/"N"
    [CoeficienteGastos] CURRENCY,            -- format "D0202": an amount
    [IngresoTrimestre1] CURRENCY,            -- format "D1102": an amount
    [IngresoTrimestre2] CURRENCY,            -- format "D1102": an amount
    [IngresoTrimestre3] CURRENCY,            -- format "D1102": an amount
    [IngresoTrimestre4] CURRENCY,            -- format "D1102": an amount
    [GastosTrimestre1] CURRENCY,             -- format "D1102": an amount
    [GastosTrimestre2] CURRENCY,             -- format "D1102": an amount
    [GastosTrimestre3] CURRENCY,             -- format "D1102": an amount
    [GastosTrimestre4] CURRENCY,             -- format "D1102": an amount
    [ImpCoefGasTrim1] CURRENCY,              -- format "D1102": an amount
    [ImpCoefGasTrim2] CURRENCY,              -- format "D1102": an amount
    [ImpCoefGasTrim3] CURRENCY,              -- format "D1102": an amount
    [ImpCoefGasTrim4] CURRENCY,              -- format "D1102": an amount
    [DifereEmpreTrim1] CURRENCY,             -- format "D1102": an amount
    [DifereEmpreTrim2] CURRENCY,             -- format "D1102": an amount
    [DifereEmpreTrim3] CURRENCY,             -- format "D1102": an amount
    [DifereEmpreTrim4] CURRENCY,             -- format "D1102": an amount
    [ImporteTrimestre1] CURRENCY,            -- format "D1102": an amount
    [ImporteTrimestre2] CURRENCY,            -- format "D1102": an amount
    [ImporteTrimestre3] CURRENCY,            -- format "D1102": an amount
    [ImporteTrimestre4] CURRENCY,            -- format "D1102": an amount
    [RetencionTrimestre1] CURRENCY,          -- format "D1102": an amount
    [RetencionTrimestre2] CURRENCY,          -- format "D1102": an amount
    [RetencionTrimestre3] CURRENCY,          -- format "D1102": an amount
    [RetencionTrimestre4] CURRENCY,          -- format "D1102": an amount
    [CuotaTrimestre1] CURRENCY,              -- format "D1102": an amount
    [CuotaTrimestre2] CURRENCY,              -- format "D1102": an amount
    [CuotaTrimestre3] CURRENCY,              -- format "D1102": an amount
    [CuotaTrimestre4] CURRENCY,              -- format "D1102": an amount
    [AgrariasIngresoTrimestre1] CURRENCY,    -- format "D1102": an amount
    [AgrariasIngresoTrimestre2] CURRENCY,    -- format "D1102": an amount
    [AgrariasIngresoTrimestre3] CURRENCY,    -- format "D1102": an amount
    [AgrariasIngresoTrimestre4] CURRENCY,    -- format "D1102": an amount
    [AgrariasImporteTrimestre1] CURRENCY,    -- format "D1102": an amount
    [AgrariasImporteTrimestre2] CURRENCY,    -- format "D1102": an amount
    [AgrariasImporteTrimestre3] CURRENCY,    -- format "D1102": an amount
    [AgrariasImporteTrimestre4] CURRENCY,    -- format "D1102": an amount
    [AgrariasRetencionTrimestre1] CURRENCY,  -- format "D1102": an amount
    [AgrariasRetencionTrimestre2] CURRENCY,  -- format "D1102": an amount
    [AgrariasRetencionTrimestre3] CURRENCY,  -- format "D1102": an amount
    [AgrariasRetencionTrimestre4] CURRENCY,  -- format "D1102": an amount
    [AgrariasCuotaTrimestre1] CURRENCY,      -- format "D1102": an amount
    [AgrariasCuotaTrimestre2] CURRENCY,      -- format "D1102": an amount
    [AgrariasCuotaTrimestre3] CURRENCY,      -- format "D1102": an amount
    [AgrariasCuotaTrimestre4] CURRENCY,      -- format "D1102": an amount
    [RegimenIVA] TEXT(1),                    -- format "LA1", list REGIVA: "G"/"S"/"A"/"R"/"L"/"E"
    [FechaAlta] DATETIME,                    -- format "F10": a date
    [FechaBaja] DATETIME,                    -- format "F10": a date
    [NetoAnterior] CURRENCY                  -- format "D1102": an amount
);
CREATE UNIQUE INDEX [Principal] ON [Actividades Directas] ([Codigo], [Contador]) WITH PRIMARY;

-- Capital goods and their depreciation. Kept by the capital-goods card, carried over with the
-- depreciation recomputed by the year transfer, read by the depreciation entry generator, the
-- capital-goods book and the taxpayer card.
CREATE TABLE [Bienes Inversion] (
    [Codigo] TEXT(9),                   -- taxpayer code
    [Contador] COUNTER,
    [Descripcion] TEXT(30),             -- format "A30"
    [TipoInmovilizado] TEXT(49),        -- format "LA1", list TIPOBIEN: the display text is the code; longest is 49
    [Observaciones] TEXT(99),           -- format "A99"
    [NifProveedor] TEXT(9),             -- format "A09"
    [NombreProveedor] TEXT(40),         -- format "A40"
    [NumeroAnotacion] TEXT(7),          -- format "A07"
    [ValorCompra] CURRENCY,             -- format "D1102": an amount
    [FechaCompra] DATETIME,             -- format "F10": a date
    [FechaUtilizacion] DATETIME,        -- format "F10": a date
    [TipoAmortizacion] TEXT(1),         -- format "LA1", list TIPOAMOR: "M"/"T"/"A"
    [FechaFinAmortizacion] DATETIME,    -- format "F10": a date
    [PorcentajeAmortizacion] CURRENCY,  -- format "D0302": an amount
    [Años] CURRENCY,                    -- format "D0202": an amount
    [ValorResidual] CURRENCY,           -- format "D1102": an amount
    [AmortizacionAntes] CURRENCY,       -- format "D1102": an amount
    [AmortizacionAnual] CURRENCY,       -- format "D1102": an amount
    [AmortizacionTotal] CURRENCY,       -- format "D1102": an amount
    [AmortizacionFiscal] CURRENCY,      -- format "D1102": an amount
    [AmortizacionMinima] CURRENCY,      -- format "D1102": an amount
    [FechaBaja] DATETIME,               -- format "F10": a date
    [MotivoBaja] TEXT(99),              -- format "A99"
    [ImporteEnero] CURRENCY,            -- format "D1102": an amount
    [ImporteFebrero] CURRENCY,          -- format "D1102": an amount
    [ImporteMarzo] CURRENCY,            -- format "D1102": an amount
    [ImporteAbril] CURRENCY,            -- format "D1102": an amount
    [ImporteMayo] CURRENCY,             -- format "D1102": an amount
    [ImporteJunio] CURRENCY,            -- format "D1102": an amount
    [ImporteJulio] CURRENCY,            -- format "D1102": an amount
    [ImporteAgosto] CURRENCY,           -- format "D1102": an amount
    [ImporteSetiembre] CURRENCY,        -- format "D1102": an amount
    [ImporteOctubre] CURRENCY,          -- format "D1102": an amount
    [ImporteNoviembre] CURRENCY,        -- format "D1102": an amount
    [ImporteDiciembre] CURRENCY         -- format "D1102": an amount
);
CREATE UNIQUE INDEX [Principal] ON [Bienes Inversion] ([Codigo], [Contador]) WITH PRIMARY;

-- Clients and suppliers of a taxpayer. Kept by the clients and suppliers window and its quarterly
-- breakdown, added to by the entry window, totals rewritten by the accumulation of entries, read
-- by the model-347 and 340 imports, the VAT registers and the listings. An entry finds its row by
-- Contador through Principal, or by NIF through CódigoNif.
CREATE TABLE [ClientesProveedores] (
    [Codigo] TEXT(9),                 -- taxpayer code
    [Contador] COUNTER,
    [Nif] TEXT(9),                    -- format "A09"
    [Nombre] TEXT(40),                -- format "A40"
    [Siglas] TEXT(2),                 -- format "A02"
    [Domicilio] TEXT(40),             -- format "A40"
    [Numero] TEXT(4),                 -- format "A04"
    [Escalera] TEXT(2),               -- format "A02"
    [Piso] TEXT(2),                   -- format "A02"
    [Puerta] TEXT(2),                 -- format "A02"
    [CodigoPostal] TEXT(5),           -- format "A05"
    [Poblacion] TEXT(40),             -- format "A40"
    [Provincia] TEXT(40),             -- format "A40"
    [CodigoPais] TEXT(2),             -- format "A02"
    [Telefono] TEXT(15),              -- format "A15"
    [Fax] TEXT(15),                   -- format "A15"
    [Email] TEXT(50),                 -- format "A50"
    [VolumenCompras] CURRENCY,        -- format "D1102": an amount
    [VolumenVentas] CURRENCY,         -- format "D1102": an amount
    [PagosMediante] CURRENCY,         -- format "D1102": an amount
    [ImporteMetalico] CURRENCY,       -- format "D1102": an amount
    [ImporteInmueble] CURRENCY,       -- format "D1102": an amount
    [Baja] TEXT(2),                   -- format "LA2", list SINO: "No"/"Sí", not "No": declared in model 347
    [PorcentajeIVA] CURRENCY,         -- format "D0202": an amount
    [PorcentajeRecargo] CURRENCY,     -- format "D0202": an amount
    [CodigoSituacion] TEXT(64),       -- format "LA1", list SITUACIONCLAVE: longest code is 64 characters
    [ArrendadoSiglas] TEXT(5),        -- format "A05"
    [ArrendadoDomicilio] TEXT(40),    -- format "A40"
    [TipoNumero] TEXT(3),             -- format "A03"
    [ArrendadoNumero] TEXT(4),        -- format "A04"
    [Calificacion] TEXT(3),           -- format "A03"
    [Bloque] TEXT(3),                 -- format "A03"
    [Portal] TEXT(3),                 -- format "A03"
    [ArrendadoEscalera] TEXT(2),      -- format "A02"
    [ArrendadoPiso] TEXT(2),          -- format "A02"
    [ArrendadoPuerta] TEXT(2),        -- format "A02"
    [ArrendadoCodigoPostal] TEXT(5),  -- format "A05"
    [ArrendadoPoblacion] TEXT(40),    -- format "A40"
    [ArrendadoProvincia] TEXT(40),    -- format "A40"
    [CodigoMunicipio] TEXT(5),        -- format "A05"
    [ComplementoDom] TEXT(40),        -- format "A40"
    [ReferenciaCatastral] TEXT(25),   -- format "A25"
    [ArrendadoAlquiler] CURRENCY,     -- format "D1102": an amount
    [ArrendadoIngresos] CURRENCY,     -- format "D1102": an amount
    [ArrendadoGastos] CURRENCY,       -- format "D1102": an amount
    [ArrendadoRetencion] CURRENCY,    -- format "D1102": an amount
    [NifRepresentante] TEXT(9),       -- format "A09"
    [Metalico] TEXT(2),               -- format "LA2", list SINO: "No"/"Sí"
    [VolumenCompras1T] CURRENCY,      -- format "D1102": an amount
    [VolumenCompras2T] CURRENCY,      -- format "D1102": an amount
    [VolumenCompras3T] CURRENCY,      -- format "D1102": an amount
    [VolumenCompras4T] CURRENCY,      -- format "D1102": an amount
    [VolumenVentas1T] CURRENCY,       -- format "D1102": an amount
    [VolumenVentas2T] CURRENCY,       -- format "D1102": an amount
    [VolumenVentas3T] CURRENCY,       -- format "D1102": an amount
    [VolumenVentas4T] CURRENCY,       -- format "D1102": an amount
    [ImporteInmueble1T] CURRENCY,     -- format "D1102": an amount
    [ImporteInmueble2T] CURRENCY,     -- format "D1102": an amount
    [ImporteInmueble3T] CURRENCY,     -- format "D1102": an amount
    [ImporteInmueble4T] CURRENCY,     -- format "D1102": an amount
    [ArrendadoIngresos1T] CURRENCY,   -- format "D1102": an amount
    [ArrendadoIngresos2T] CURRENCY,   -- format "D1102": an amount
    [ArrendadoIngresos3T] CURRENCY,   -- format "D1102": an amount
    [ArrendadoIngresos4T] CURRENCY,   -- format "D1102": an amount
    [ArrendadoGastos1T] CURRENCY,     -- format "D1102": an amount
    [ArrendadoGastos2T] CURRENCY,     -- format "D1102": an amount
    [ArrendadoGastos3T] CURRENCY,     -- format "D1102": an amount
    [ArrendadoGastos4T] CURRENCY,     -- format "D1102": an amount
    [Municipio] TEXT(30)              -- municipality of the rented premises, no window field; 30 as in the model-347 record
);
CREATE UNIQUE INDEX [Principal] ON [ClientesProveedores] ([Codigo], [Contador]) WITH PRIMARY;
CREATE INDEX [CódigoNif] ON [ClientesProveedores] ([Codigo], [Nif]);

-- The 15 income and 15 expense concepts of a taxpayer, one row per taxpayer, found by code
-- alone. Kept by the concepts window, read by the entry window, the entry generators and the
-- journals. Columns in window order: the eight groups of fifteen.
CREATE TABLE [Conceptos] (
    [Codigo] TEXT(9),                 -- taxpayer code; one row per taxpayer, no counter
    [DescripcionIngreso1] TEXT(15),   -- format "A15"
    [DescripcionIngreso2] TEXT(15),   -- format "A15"
    [DescripcionIngreso3] TEXT(15),   -- format "A15"
    [DescripcionIngreso4] TEXT(15),   -- format "A15"
    [DescripcionIngreso5] TEXT(15),   -- format "A15"
    [DescripcionIngreso6] TEXT(15),   -- format "A15"
    [DescripcionIngreso7] TEXT(15),   -- format "A15"
    [DescripcionIngreso8] TEXT(15),   -- format "A15"
    [DescripcionIngreso9] TEXT(15),   -- format "A15"
    [DescripcionIngreso10] TEXT(15),  -- format "A15"
    [DescripcionIngreso11] TEXT(15),  -- format "A15"
    [DescripcionIngreso12] TEXT(15),  -- format "A15"
    [DescripcionIngreso13] TEXT(15),  -- format "A15"
    [DescripcionIngreso14] TEXT(15),  -- format "A15"
    [DescripcionIngreso15] TEXT(15),  -- format "A15"
    [RentaIngreso1] TEXT(2),          -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso2] TEXT(2),          -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso3] TEXT(2),          -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso4] TEXT(2),          -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso5] TEXT(2),          -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso6] TEXT(2),          -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso7] TEXT(2),          -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso8] TEXT(2),          -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso9] TEXT(2),          -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso10] TEXT(2),         -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso11] TEXT(2),         -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso12] TEXT(2),         -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso13] TEXT(2),         -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso14] TEXT(2),         -- format "LA2", list SINO: "No"/"Sí"
    [RentaIngreso15] TEXT(2),         -- format "LA2", list SINO: "No"/"Sí"
    [IVAIngreso1] TEXT(2),            -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso2] TEXT(2),            -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso3] TEXT(2),            -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso4] TEXT(2),            -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso5] TEXT(2),            -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso6] TEXT(2),            -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso7] TEXT(2),            -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso8] TEXT(2),            -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso9] TEXT(2),            -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso10] TEXT(2),           -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso11] TEXT(2),           -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso12] TEXT(2),           -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso13] TEXT(2),           -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso14] TEXT(2),           -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAIngreso15] TEXT(2),           -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [347Ingreso1] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso2] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso3] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso4] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso5] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso6] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso7] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso8] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso9] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso10] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso11] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso12] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso13] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso14] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [347Ingreso15] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [DescripcionGasto1] TEXT(15),     -- format "A15"
    [DescripcionGasto2] TEXT(15),     -- format "A15"
    [DescripcionGasto3] TEXT(15),     -- format "A15"
    [DescripcionGasto4] TEXT(15),     -- format "A15"
    [DescripcionGasto5] TEXT(15),     -- format "A15"
    [DescripcionGasto6] TEXT(15),     -- format "A15"
    [DescripcionGasto7] TEXT(15),     -- format "A15"
    [DescripcionGasto8] TEXT(15),     -- format "A15"
    [DescripcionGasto9] TEXT(15),     -- format "A15"
    [DescripcionGasto10] TEXT(15),    -- format "A15"
    [DescripcionGasto11] TEXT(15),    -- format "A15"
    [DescripcionGasto12] TEXT(15),    -- format "A15"
    [DescripcionGasto13] TEXT(15),    -- format "A15"
    [DescripcionGasto14] TEXT(15),    -- format "A15"
    [DescripcionGasto15] TEXT(15),    -- format "A15"
    [RentaGasto1] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto2] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto3] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto4] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto5] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto6] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto7] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto8] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto9] TEXT(2),            -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto10] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto11] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto12] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto13] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto14] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [RentaGasto15] TEXT(2),           -- format "LA2", list SINO: "No"/"Sí"
    [IVAGasto1] TEXT(2),              -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto2] TEXT(2),              -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto3] TEXT(2),              -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto4] TEXT(2),              -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto5] TEXT(2),              -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto6] TEXT(2),              -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto7] TEXT(2),              -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto8] TEXT(2),              -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto9] TEXT(2),              -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto10] TEXT(2),             -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto11] TEXT(2),             -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto12] TEXT(2),             -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto13] TEXT(2),             -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto14] TEXT(2),             -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [IVAGasto15] TEXT(2),             -- format "LA2", list EXENTO: "No"/"Sí"/"Ex"
    [347Gasto1] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto2] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto3] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto4] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto5] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto6] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto7] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto8] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto9] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto10] TEXT(2),             -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto11] TEXT(2),             -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto12] TEXT(2),             -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto13] TEXT(2),             -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto14] TEXT(2),             -- format "LA2", list SINO: "No"/"Sí"
    [347Gasto15] TEXT(2)              -- format "LA2", list SINO: "No"/"Sí"
);
CREATE UNIQUE INDEX [Principal] ON [Conceptos] ([Codigo]) WITH PRIMARY;

-- VAT activities of a taxpayer. Kept by the VAT card and its year-end regularisation. The input
-- quotas and the agricultural amounts are rewritten by the accumulation of entries. Read by the
-- VAT and IGIC return imports, the VAT summary and the year transfer.
CREATE TABLE [Iva] (
    [Codigo] TEXT(9),                          -- taxpayer code
    [Contador] COUNTER,
    [TipoActividad] TEXT(1),                   -- format "LA1", list TIPOACTI: "E"/"P"/"A"/"T"
    [Epigrafe] TEXT(5),                        -- format "A05"
    [Descripcion] TEXT(40),                    -- format "A40"
    [Domicilio] TEXT(40),                      -- format "A40"
    [CodigoPostal] TEXT(5),                    -- format "A05"
    [Poblacion] TEXT(40),                      -- format "A40"
    [Provincia] TEXT(40),                      -- format "A40"
    [Regimen] TEXT(1),                         -- format "LA1", list REGIVA: "G"/"S"/"A"/"R"/"L"/"E"
    [PorcentajeMinimo] CURRENCY,               -- format "D0202": an amount
    [IndiceAgricola] DOUBLE,                   -- format "B0105": a decimal number
    [IndiceTemporada] CURRENCY,                -- format "D0102": an amount
    [DiasTemporada] SHORT,                     -- format "n03": integer of 3 digits
    [Unidad1] CURRENCY,                        -- format "D0702": an amount
    [Unidad2] CURRENCY,                        -- format "D0702": an amount
    [Unidad3] CURRENCY,                        -- format "D0702": an amount
    [Unidad4] CURRENCY,                        -- format "D0702": an amount
    [Unidad5] CURRENCY,                        -- format "D0702": an amount
    [Unidad6] CURRENCY,                        -- format "D0702": an amount
    [Unidad7] CURRENCY,                        -- format "D0702": an amount
    [LoteriaTrimestre1] CURRENCY,              -- format "D1102": an amount
    [LoteriaTrimestre2] CURRENCY,              -- format "D1102": an amount
    [LoteriaTrimestre3] CURRENCY,              -- format "D1102": an amount
    [LoteriaTrimestre4] CURRENCY,              -- format "D1102": an amount
    [IngresosTrimestre1] CURRENCY,             -- format "D1102": an amount
    [IngresosTrimestre2] CURRENCY,             -- format "D1102": an amount
    [IngresosTrimestre3] CURRENCY,             -- format "D1102": an amount
    [IngresosTrimestre4] CURRENCY,             -- format "D1102": an amount
    [DiasTrimestre1] SHORT,                    -- format "n02": integer of 2 digits
    [DiasTrimestre2] SHORT,                    -- format "n02": integer of 2 digits
    [DiasTrimestre3] SHORT,                    -- format "n02": integer of 2 digits
    [DiasTrimestre4] SHORT,                    -- format "n02": integer of 2 digits
    [CuotaTrimestre1] CURRENCY,                -- format "D1102": an amount
    [CuotaTrimestre2] CURRENCY,                -- format "D1102": an amount
    [CuotaTrimestre3] CURRENCY,                -- format "D1102": an amount
    [CuotaTrimestre4] CURRENCY,                -- format "D1102": an amount
    [Definicion1] TEXT(15),                    -- format "A15"
    [Definicion2] TEXT(15),                    -- format "A15"
    [Definicion3] TEXT(15),                    -- format "A15"
    [Definicion4] TEXT(15),                    -- format "A15"
    [Definicion5] TEXT(15),                    -- format "A15"
    [Definicion6] TEXT(15),                    -- format "A15"
    [Definicion7] TEXT(15),                    -- format "A15"
    [Precio1] CURRENCY,                        -- format "D1102": an amount
    [Precio2] CURRENCY,                        -- format "D1102": an amount
    [Precio3] CURRENCY,                        -- format "D1102": an amount
    [Precio4] CURRENCY,                        -- format "D1102": an amount
    [Precio5] CURRENCY,                        -- format "D1102": an amount
    [Precio6] CURRENCY,                        -- format "D1102": an amount
    [Precio7] CURRENCY,                        -- format "D1102": an amount
    [Rendimiento1] CURRENCY,                   -- format "D1102": an amount
    [Rendimiento2] CURRENCY,                   -- format "D1102": an amount
    [Rendimiento3] CURRENCY,                   -- format "D1102": an amount
    [Rendimiento4] CURRENCY,                   -- format "D1102": an amount
    [Rendimiento5] CURRENCY,                   -- format "D1102": an amount
    [Rendimiento6] CURRENCY,                   -- format "D1102": an amount
    [Rendimiento7] CURRENCY,                   -- format "D1102": an amount
    [RendimientoPrevio] CURRENCY,              -- format "D1102": an amount
    [PorcentajeTrimestre] CURRENCY,            -- format "D0202": an amount
    [UnidadRegularizada1] CURRENCY,            -- format "D0702": an amount
    [UnidadRegularizada2] CURRENCY,            -- format "D0702": an amount
    [UnidadRegularizada3] CURRENCY,            -- format "D0702": an amount
    [UnidadRegularizada4] CURRENCY,            -- format "D0702": an amount
    [UnidadRegularizada5] CURRENCY,            -- format "D0702": an amount
    [UnidadRegularizada6] CURRENCY,            -- format "D0702": an amount
    [UnidadRegularizada7] CURRENCY,            -- format "D0702": an amount
    [CuotaMinima] CURRENCY,                    -- format "D1102": an amount
    [CuotaDevengada] CURRENCY,                 -- format "D1102": an amount
    [CuotaSoportada] CURRENCY,                 -- format "D1102": an amount
    [CuotaDerivada] CURRENCY,                  -- format "D1102": an amount
    [CuotaDevengadaLoterias] CURRENCY,         -- format "D1102": an amount
    [Por1Devengada] CURRENCY,                  -- format "D1102": an amount
    [Resultado] CURRENCY,                      -- format "D1102": an amount
    [CuotaOtrosPaises] CURRENCY,               -- format "D1102": an amount
    [IndiceAgricola12T] CURRENCY,              -- format "D0103": an amount
    [FechaAlta] DATETIME,                      -- format "F10": a date
    [FechaBaja] DATETIME,                      -- format "F10": a date
    [ActividadPrincipal] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [VolumenIngresos1Agr] CURRENCY,            -- format "D1102": an amount
    [VolumenIngresos2Agr] CURRENCY,            -- format "D1102": an amount
    [CuotaSoportada1Agr] CURRENCY,             -- format "D1102": an amount
    [CuotaSoportada2Agr] CURRENCY,             -- format "D1102": an amount
    [Loterias1P] CURRENCY,                     -- format "D1102": an amount
    [Loterias2P] CURRENCY,                     -- format "D1102": an amount
    [CuotaDevengada1] CURRENCY,                -- format "D1102": an amount
    [CuotaDevengada2] CURRENCY,                -- format "D1102": an amount
    [CuotaDevengada3] CURRENCY,                -- format "D1102": an amount
    [CuotaDevengada4] CURRENCY,                -- read by the forms beside CuotaDevengada1 to 3, no window field; type not given; chosen as its neighbours
    [PorcentajeRegimenSimplificado] CURRENCY   -- kept by the year transfer, no window field; type not given; chosen as a percentage
);
CREATE UNIQUE INDEX [Principal] ON [Iva] ([Codigo], [Contador]) WITH PRIMARY;

-- IGIC activities of a taxpayer (Canary Islands tax): the first 73 columns are those of Iva, then
-- the main-activity flag. Kept by the IGIC card and its year-end regularisation, read by the IGIC
-- return imports. Not the IGIC epigraph table of the legal database: each is always reached
-- through its own database.
CREATE TABLE [IGIC] (
    [Codigo] TEXT(9),                   -- taxpayer code
    [Contador] COUNTER,
    [TipoActividad] TEXT(1),            -- format "LA1", list TIPOACTI: "E"/"P"/"A"/"T"
    [Epigrafe] TEXT(5),                 -- format "A05"
    [Descripcion] TEXT(40),             -- format "A40"
    [Domicilio] TEXT(40),               -- format "A40"
    [CodigoPostal] TEXT(5),             -- format "A05"
    [Poblacion] TEXT(40),               -- format "A40"
    [Provincia] TEXT(40),               -- format "A40"
    [Regimen] TEXT(1),                  -- format "LA1", list REGIVA: "G"/"S"/"A"/"R"/"L"/"E"
    [PorcentajeMinimo] CURRENCY,        -- format "D0202": an amount
    [IndiceAgricola] DOUBLE,            -- format "B0105": a decimal number
    [IndiceTemporada] CURRENCY,         -- format "D0102": an amount
    [DiasTemporada] SHORT,              -- format "n03": integer of 3 digits
    [Unidad1] CURRENCY,                 -- format "D0702": an amount
    [Unidad2] CURRENCY,                 -- format "D0702": an amount
    [Unidad3] CURRENCY,                 -- format "D0702": an amount
    [Unidad4] CURRENCY,                 -- format "D0702": an amount
    [Unidad5] CURRENCY,                 -- format "D0702": an amount
    [Unidad6] CURRENCY,                 -- format "D0702": an amount
    [Unidad7] CURRENCY,                 -- format "D0702": an amount
    [LoteriaTrimestre1] CURRENCY,       -- format "D1102": an amount
    [LoteriaTrimestre2] CURRENCY,       -- format "D1102": an amount
    [LoteriaTrimestre3] CURRENCY,       -- format "D1102": an amount
    [LoteriaTrimestre4] CURRENCY,       -- format "D1102": an amount
    [IngresosTrimestre1] CURRENCY,      -- format "D1102": an amount
    [IngresosTrimestre2] CURRENCY,      -- format "D1102": an amount
    [IngresosTrimestre3] CURRENCY,      -- format "D1102": an amount
    [IngresosTrimestre4] CURRENCY,      -- format "D1102": an amount
    [DiasTrimestre1] SHORT,             -- format "n02": integer of 2 digits
    [DiasTrimestre2] SHORT,             -- format "n02": integer of 2 digits
    [DiasTrimestre3] SHORT,             -- format "n02": integer of 2 digits
    [DiasTrimestre4] SHORT,             -- format "n02": integer of 2 digits
    [CuotaTrimestre1] CURRENCY,         -- format "D1102": an amount
    [CuotaTrimestre2] CURRENCY,         -- format "D1102": an amount
    [CuotaTrimestre3] CURRENCY,         -- format "D1102": an amount
    [CuotaTrimestre4] CURRENCY,         -- format "D1102": an amount
    [Definicion1] TEXT(15),             -- format "A15"
    [Definicion2] TEXT(15),             -- format "A15"
    [Definicion3] TEXT(15),             -- format "A15"
    [Definicion4] TEXT(15),             -- format "A15"
    [Definicion5] TEXT(15),             -- format "A15"
    [Definicion6] TEXT(15),             -- format "A15"
    [Definicion7] TEXT(15),             -- format "A15"
    [Precio1] CURRENCY,                 -- format "D1102": an amount
    [Precio2] CURRENCY,                 -- format "D1102": an amount
    [Precio3] CURRENCY,                 -- format "D1102": an amount
    [Precio4] CURRENCY,                 -- format "D1102": an amount
    [Precio5] CURRENCY,                 -- format "D1102": an amount
    [Precio6] CURRENCY,                 -- format "D1102": an amount
    [Precio7] CURRENCY,                 -- format "D1102": an amount
    [Rendimiento1] CURRENCY,            -- format "D1102": an amount
    [Rendimiento2] CURRENCY,            -- format "D1102": an amount
    [Rendimiento3] CURRENCY,            -- format "D1102": an amount
    [Rendimiento4] CURRENCY,            -- format "D1102": an amount
    [Rendimiento5] CURRENCY,            -- format "D1102": an amount
    [Rendimiento6] CURRENCY,            -- format "D1102": an amount
    [Rendimiento7] CURRENCY,            -- format "D1102": an amount
    [RendimientoPrevio] CURRENCY,       -- format "D1102": an amount
    [PorcentajeTrimestre] CURRENCY,     -- format "D0202": an amount
    [UnidadRegularizada1] CURRENCY,     -- format "D0702": an amount
    [UnidadRegularizada2] CURRENCY,     -- format "D0702": an amount
    [UnidadRegularizada3] CURRENCY,     -- format "D0702": an amount
    [UnidadRegularizada4] CURRENCY,     -- format "D0702": an amount
    [UnidadRegularizada5] CURRENCY,     -- format "D0702": an amount
    [UnidadRegularizada6] CURRENCY,     -- format "D0702": an amount
    [UnidadRegularizada7] CURRENCY,     -- format "D0702": an amount
    [CuotaMinima] CURRENCY,             -- format "D1102": an amount
    [CuotaDevengada] CURRENCY,          -- format "D1102": an amount
    [CuotaSoportada] CURRENCY,          -- format "D1102": an amount
    [CuotaDerivada] CURRENCY,           -- format "D1102": an amount
    [CuotaDevengadaLoterias] CURRENCY,  -- format "D1102": an amount
    [Por1Devengada] CURRENCY,           -- format "D1102": an amount
    [Resultado] CURRENCY,               -- format "D1102": an amount
    [CuotaOtrosPaises] CURRENCY,        -- format "D1102": refund of quotas borne in other countries
    [ActividadPrincipal] TEXT(2)        -- format "LA2", list SINO: "No"/"Sí"
);
CREATE UNIQUE INDEX [Principal] ON [IGIC] ([Codigo], [Contador]) WITH PRIMARY;

-- Agricultural activities under objective estimation. Kept by the agricultural card and its
-- regularisation, quarterly amounts rewritten by the accumulation of entries, read by the
-- model-131 import and the listings.
CREATE TABLE [Modulos Agrarios] (
    [Codigo] TEXT(9),                -- taxpayer code
    [Contador] COUNTER,
    [Epigrafe] TEXT(5),              -- format "A05", "9999" marks a group counted apart by the model-131 import
    [Descripcion] TEXT(40),          -- format "A40"
    [Domicilio] TEXT(40),            -- format "A40"
    [CodigoPostal] TEXT(5),          -- format "A05"
    [Poblacion] TEXT(40),            -- format "A40"
    [Provincia] TEXT(40),            -- format "A40"
    [IndiceJovenes] TEXT(2),         -- format "LA2", list SINO: "No"/"Sí"
    [IngresosTrimestre1] CURRENCY,   -- format "D1102": an amount
    [IngresosTrimestre2] CURRENCY,   -- format "D1102": an amount
    [IngresosTrimestre3] CURRENCY,   -- format "D1102": an amount
    [IngresosTrimestre4] CURRENCY,   -- format "D1102": an amount
    [Tipo2Trimestre1] CURRENCY,      -- format "D1102": an amount
    [Tipo2Trimestre2] CURRENCY,      -- format "D1102": an amount
    [Tipo2Trimestre3] CURRENCY,      -- format "D1102": an amount
    [Tipo2Trimestre4] CURRENCY,      -- format "D1102": an amount
    [Reduccion1] CURRENCY,           -- format "D1102": an amount
    [Reduccion2] CURRENCY,           -- format "D1102": an amount
    [Reduccion3] CURRENCY,           -- format "D1102": an amount
    [Reduccion4] CURRENCY,           -- format "D1102": an amount
    [ReduccionJoven1] CURRENCY,      -- format "D1102": an amount
    [ReduccionJoven2] CURRENCY,      -- format "D1102": an amount
    [ReduccionJoven3] CURRENCY,      -- format "D1102": an amount
    [ReduccionJoven4] CURRENCY,      -- format "D1102": an amount
    [RetencionTrimestre1] CURRENCY,  -- format "D1102": an amount
    [RetencionTrimestre2] CURRENCY,  -- format "D1102": an amount
    [RetencionTrimestre3] CURRENCY,  -- format "D1102": an amount
    [RetencionTrimestre4] CURRENCY,  -- format "D1102": an amount
    [CuotaTrimestre1] CURRENCY,      -- format "D1102": an amount
    [CuotaTrimestre2] CURRENCY,      -- format "D1102": an amount
    [CuotaTrimestre3] CURRENCY,      -- format "D1102": an amount
    [CuotaTrimestre4] CURRENCY,      -- format "D1102": an amount
    [NetoAnterior] CURRENCY,         -- format "D1102": an amount
    [RegimenIVA] TEXT(1)             -- list REGIVA letter, read by the entry window and the imports, no window field
);
CREATE UNIQUE INDEX [Principal] ON [Modulos Agrarios] ([Codigo], [Contador]) WITH PRIMARY;

-- Business activities under objective estimation. Kept by the module card (the eight previous
-- data at the end come from its previous-data dialog and have no field), read by the model-131
-- and 184 imports, the listings and the year transfer.
CREATE TABLE [Modulos Empresariales] (
    [Codigo] TEXT(9),                               -- taxpayer code
    [Contador] COUNTER,
    [Epigrafe] TEXT(5),                             -- format "A05"
    [Descripcion] TEXT(40),                         -- format "A40"
    [Domicilio] TEXT(40),                           -- format "A40"
    [CodigoPostal] TEXT(5),                         -- format "A05"
    [Poblacion] TEXT(40),                           -- format "A40"
    [Provincia] TEXT(40),                           -- format "A40"
    [Unidad1] CURRENCY,                             -- format "D0702": an amount
    [Unidad2] CURRENCY,                             -- format "D0702": an amount
    [Unidad3] CURRENCY,                             -- format "D0702": an amount
    [Unidad4] CURRENCY,                             -- format "D0702": an amount
    [Unidad5] CURRENCY,                             -- format "D0702": an amount
    [Unidad6] CURRENCY,                             -- format "D0702": an amount
    [Unidad7] CURRENCY,                             -- format "D0702": an amount
    [Definicion1] TEXT(15),                         -- format "A15"
    [Definicion2] TEXT(15),                         -- format "A15"
    [Definicion3] TEXT(15),                         -- format "A15"
    [Definicion4] TEXT(15),                         -- format "A15"
    [Definicion5] TEXT(15),                         -- format "A15"
    [Definicion6] TEXT(15),                         -- format "A15"
    [Definicion7] TEXT(15),                         -- format "A15"
    [Precio1] CURRENCY,                             -- format "D1102": an amount
    [Precio2] CURRENCY,                             -- format "D1102": an amount
    [Precio3] CURRENCY,                             -- format "D1102": an amount
    [Precio4] CURRENCY,                             -- format "D1102": an amount
    [Precio5] CURRENCY,                             -- format "D1102": an amount
    [Precio6] CURRENCY,                             -- format "D1102": an amount
    [Precio7] CURRENCY,                             -- format "D1102": an amount
    [Rendimiento1] CURRENCY,                        -- format "D1102": an amount
    [Rendimiento2] CURRENCY,                        -- format "D1102": an amount
    [Rendimiento3] CURRENCY,                        -- format "D1102": an amount
    [Rendimiento4] CURRENCY,                        -- format "D1102": an amount
    [Rendimiento5] CURRENCY,                        -- format "D1102": an amount
    [Rendimiento6] CURRENCY,                        -- format "D1102": an amount
    [Rendimiento7] CURRENCY,                        -- format "D1102": an amount
    [RendimientoPrevio] CURRENCY,                   -- format "D1102": an amount
    [PersonasEjercicioAnterior] CURRENCY,           -- format "D0202": an amount
    [IncentivosEmpleo] CURRENCY,                    -- format "D1102": an amount
    [IncentivosInversion] CURRENCY,                 -- format "D1102": an amount
    [IndiceEspecial] CURRENCY,                      -- format "D0102": an amount
    [DiasTemporada] SHORT,                          -- format "N03": integer of 3 digits
    [Exceso] CURRENCY,                              -- format "D0102": an amount
    [IndicePequeñaDimension] CURRENCY,              -- format "D0102": an amount
    [IndiceTemporada] CURRENCY,                     -- format "D0102": an amount
    [IndiceInicioActividad] CURRENCY,               -- format "D0102": an amount
    [DiasTrimestre1] SHORT,                         -- format "N02": integer of 2 digits
    [DiasTrimestre2] SHORT,                         -- format "N02": integer of 2 digits
    [DiasTrimestre3] SHORT,                         -- format "N02": integer of 2 digits
    [DiasTrimestre4] SHORT,                         -- format "N02": integer of 2 digits
    [NetoTrimestre1] CURRENCY,                      -- format "D1102": an amount
    [NetoTrimestre2] CURRENCY,                      -- format "D1102": an amount
    [NetoTrimestre3] CURRENCY,                      -- format "D1102": an amount
    [NetoTrimestre4] CURRENCY,                      -- format "D1102": an amount
    [CuotaTrimestre1] CURRENCY,                     -- format "D1102": an amount
    [CuotaTrimestre2] CURRENCY,                     -- format "D1102": an amount
    [CuotaTrimestre3] CURRENCY,                     -- format "D1102": an amount
    [CuotaTrimestre4] CURRENCY,                     -- format "D1102": an amount
    [FechaAlta] DATETIME,                           -- format "F10": a date
    [FechaBaja] DATETIME,                           -- format "F10": a date
    [RegimenIVA] TEXT(1),                           -- format "LA1", list REGIVA: "G"/"S"/"A"/"R"/"L"/"E"
    [UnidadRegularizada1] CURRENCY,                 -- format "D0702": an amount
    [UnidadRegularizada2] CURRENCY,                 -- format "D0702": an amount
    [UnidadRegularizada3] CURRENCY,                 -- format "D0702": an amount
    [UnidadRegularizada4] CURRENCY,                 -- format "D0702": an amount
    [UnidadRegularizada5] CURRENCY,                 -- format "D0702": an amount
    [UnidadRegularizada6] CURRENCY,                 -- format "D0702": an amount
    [UnidadRegularizada7] CURRENCY,                 -- format "D0702": an amount
    [RdtoIrregular] CURRENCY,                       -- format "D1102": an amount
    [NetoModulos] CURRENCY,                         -- format "D1102": an amount
    [IndiceEspeciaRegularizado] CURRENCY,           -- format "D0102": an amount
    [IndicePequeñaDimensionRegularizado] CURRENCY,  -- format "D0102": an amount
    [IndiceTemporadaRegularizado] CURRENCY,         -- format "D0102": an amount
    [IndiceInicioActividadRegularizado] CURRENCY,   -- format "D0102": an amount
    [NetoAnterior] CURRENCY,                        -- format "D1102": an amount
    [AnoInicioActividad] SHORT,                     -- previous data, no window field: year the activity started, saved as a small integer
    [NumeroPersonas] SHORT,                         -- previous data: salaried persons; small integer
    [CeutaMelilla] TEXT(2),                         -- previous data: "Sí"/"No"
    [Local] TEXT(2),                                -- previous data: "Sí"/"No"
    [NumeroVehiculos] SHORT,                        -- previous data: vehicle option 0 to 3
    [CapacidadCarga] TEXT(2),                       -- previous data: "Sí"/"No"
    [HabitantesMunicipio] SHORT,                    -- previous data: population option 0 to 6
    [NumeroBateas] SHORT                            -- previous data: raft option 0 to 4
);
CREATE UNIQUE INDEX [Principal] ON [Modulos Empresariales] ([Codigo], [Contador]) WITH PRIMARY;

-- Entries: one income or expense record of the books of a taxpayer for one activity. Written by
-- the entry window, the daily-income, periodic and depreciation generators, entry management,
-- the counterpart entries of intra-community acquisitions, the change of VAT rates and invoice
-- renumbering. Read by the accumulation runs, the books and listings and the form imports.
-- Entries of one activity are read by code, activity kind and activity counter, ordered by date,
-- hence the index Actividad.
CREATE TABLE [Movimientos] (
    [Codigo] TEXT(9),                   -- taxpayer code
    [Contador] COUNTER,
    [TipoActividad] TEXT(1),            -- "D" Actividades Directas, "E" Modulos Empresariales, "A" Modulos Agrarios
    [NumeroActividad] LONG,             -- Contador of the activity row
    [TipoIG] TEXT(1),                   -- "I" income, "G" expense
    [RegimenIva] TEXT(1),               -- list REGIMEN of the entry window: "G"/"S"/"A"/"R"/"E"
    [Fecha] DATETIME,                   -- always in 2016
    [NumConcepto] SHORT,                -- concept group 1 to 15; 0 when a generator left it empty
    [Concepto] TEXT(15),
    [NifClienteProveedor] TEXT(9),
    [ContadorClienteProveedor] LONG,    -- Contador in ClientesProveedores; 0 for none
    [ImporteFactura] CURRENCY,
    [Retencion] CURRENCY,
    [ClaseMov] TEXT(1),                 -- list CLASEMOV; "+" on a new entry
    [FechaFactura] DATETIME,            -- Null when empty
    [SerieFactura] TEXT(3),
    [NumeroFactura] TEXT(9),
    [NumeroRegistro] LONG,              -- up to 9 digits
    [Comentario] TEXT(40),
    [PorcentajeIva1] CURRENCY,          -- rate of VAT line 1 to 3, in percent
    [PorcentajeIva2] CURRENCY,
    [PorcentajeIva3] CURRENCY,
    [BaseImponible1] CURRENCY,
    [BaseImponible2] CURRENCY,
    [BaseImponible3] CURRENCY,
    [CuotaIva1] CURRENCY,
    [CuotaIva2] CURRENCY,
    [CuotaIva3] CURRENCY,
    [PorcentajeEquiva1] CURRENCY,       -- equivalence-surcharge rate, in percent
    [PorcentajeEquiva2] CURRENCY,
    [PorcentajeEquiva3] CURRENCY,
    [CuotaEquivalencia1] CURRENCY,
    [CuotaEquivalencia2] CURRENCY,
    [CuotaEquivalencia3] CURRENCY,
    [IvaDeducible1] TEXT(2),            -- list IVADEDUCIBLE: "Sí"/"No"/"Ex"
    [IvaDeducible2] TEXT(2),
    [IvaDeducible3] TEXT(2),
    [IRPF1] TEXT(2),                    -- "Sí"/"No"
    [IRPF2] TEXT(2),
    [IRPF3] TEXT(2),
    [C3471] TEXT(2),                    -- "Sí"/"No"
    [C3472] TEXT(2),
    [C3473] TEXT(2),
    [Metalico] TEXT(2),                 -- "Sí"/"No"
    [FechaCobroCriterioCaja] DATETIME,  -- Null when empty
    [ImporteCriterioCaja] CURRENCY,
    [ClaveCriterioCaja] TEXT(1),
    [MedioCriterioCaja] TEXT(1),        -- list MEDIOCRITERIOCAJA: " "/"C"/"T"/"O"
    [CuentaCriterioCaja] TEXT(32),
    [NumAdqIntracomunitaria] LONG,      -- 0, 1 once the counterpart exists, or on the counterpart the Contador of the acquisition: LONG
    [NifRepresentante] TEXT(9),         -- model 340: format "A09"
    [ClaveNif] TEXT(1),                 -- model 340: codes "1" to "6"
    [NifPais] TEXT(20),                 -- model 340: format "A20"
    [BaseACoste] CURRENCY,              -- model 340
    [IdFacturaRectificativa] TEXT(40),  -- model 340: format "A40"
    [ProrrataAnual] CURRENCY,           -- model 340
    [RegulaAnualCuota] CURRENCY,        -- model 340
    [RegulaDedEfectuada] CURRENCY,      -- model 340
    [FechaUtilizacion] DATETIME,        -- model 340: written only when given
    [IdentificacionBien] TEXT(15),      -- model 340: format "A15"
    [TipoOperacion] TEXT(1),            -- model 340: "A"/"B"
    [ClaveDeclarado] TEXT(1),           -- model 340: "D"/"R"
    [PlazoOperacion] LONG,              -- model 340
    [DescripcionBien] TEXT(35),         -- model 340: format "A35"
    [DomicilioOperador] TEXT(40),       -- model 340: format "A40"
    [PoblacionOperador] TEXT(20),       -- model 340: format "A20"
    [CodigoPostalOperador] TEXT(10),    -- model 340: format "A10"
    [Documentacion] TEXT(99)            -- model 340: format "A99"
);
CREATE UNIQUE INDEX [Principal] ON [Movimientos] ([Codigo], [Contador]) WITH PRIMARY;
CREATE INDEX [Actividad] ON [Movimientos] ([Codigo], [TipoActividad], [NumeroActividad], [Fecha]);
-- The entry window's duplicate check looks up an activity's entries by invoice date.
CREATE INDEX [FechaFactura] ON [Movimientos] ([Codigo], [TipoActividad], [NumeroActividad], [FechaFactura]);
-- A taxpayer's entries by date (the accumulation, a browse of all of them): read in that order
-- from the index, without sorting them all first.
CREATE INDEX [Fecha] ON [Movimientos] ([Codigo], [Fecha]);

-- Partners of a taxpayer that is a civil partnership. Kept by the partners window, open for the
-- whole session as the shared partners recordset, read by the partner chooser, the model-184
-- import and the forms filed by a partner.
CREATE TABLE [Socios] (
    [Codigo] TEXT(9),                    -- taxpayer code
    [Contador] COUNTER,
    [Nif] TEXT(9),                       -- format "A09"
    [Apellido1] TEXT(50),                -- format "A50"
    [Apellido2] TEXT(20),                -- format "A20"
    [Nombre] TEXT(15),                   -- format "A15"
    [Telefono] TEXT(15),                 -- format "A15"
    [Email] TEXT(50),                    -- format "A50"
    [Siglas] TEXT(2),                    -- format "A02"
    [Domicilio] TEXT(40),                -- format "A40"
    [Numero] TEXT(4),                    -- format "A04"
    [Escalera] TEXT(2),                  -- format "A02"
    [Piso] TEXT(2),                      -- format "A02"
    [Puerta] TEXT(2),                    -- format "A02"
    [CodigoPostal] TEXT(5),              -- format "A05"
    [Poblacion] TEXT(40),                -- format "A40"
    [Provincia] TEXT(40),                -- format "A40"
    [BancoEntidad] TEXT(4),              -- format "A04"
    [CodigoAdministracion] TEXT(5),      -- format "A05"
    [AdministracionHacienda] TEXT(20),   -- format "A20"
    [DelegacionHacienda] TEXT(15),       -- format "A15"
    [PorcentajeParticipacion] CURRENCY,  -- format "D0202": may be Null
    [PagoHipoteca] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [BancoOficina] TEXT(4),              -- format "A04"
    [BancoDC] TEXT(2),                   -- format "A02"
    [BancoCuenta] TEXT(10),              -- format "A10"
    [Fax] TEXT(15),                      -- format "A15"
    [CodigoPoblacion] TEXT(5),           -- format "A05"
    [LetrasEtiqueta] TEXT(4),            -- format "A04"
    [BancoIBAN] TEXT(4)                  -- format "A04"
);
CREATE UNIQUE INDEX [Principal] ON [Socios] ([Codigo], [Contador]) WITH PRIMARY;
CREATE INDEX [CódigoNif] ON [Socios] ([Codigo], [Nif]);

-- Stored forms: one row per box of a form, for a taxpayer ("E" prefix) or a partner ("S").
-- Rewritten whole by the official form window when it saves, read back when it loads a form and
-- by the imports that carry earlier periods and the settlements summary.
CREATE TABLE [Liquidaciones] (
    [Codigo] TEXT(10),      -- "E" and the taxpayer code, or "S" and the NIF of a partner
    [Modelo] TEXT(4),       -- model code and "E", as "303E"; length not given; chosen
    [Tipo] TEXT(2),         -- period: "1" to "4", "01" to "12", "A"
    [Hoja] SHORT,           -- page, from 1
    [IndexCampo] SHORT,     -- box number 0 to 200
    [TipoCampo] TEXT(1),    -- box type when saved
    [ValorNume] DOUBLE,
    [ValorAlfa] TEXT(255)   -- length not given; chosen as the widest text
);
CREATE UNIQUE INDEX [Principal] ON [Liquidaciones] ([Codigo], [Modelo], [Tipo], [Hoja], [IndexCampo]) WITH PRIMARY;

-- Non-resident income records. No window keeps it: the exchange files and the code utilities
-- carry it, the model-210 import and the taxpayer card read it.
CREATE TABLE [Datos 214] (
    [Codigo] TEXT(9),                -- taxpayer code
    [Contador] COUNTER,
    [Nif] TEXT(9),                   -- foreign code; length not given; chosen as a NIF
    [Siglas] TEXT(2),                -- length not given; chosen as in the other address blocks
    [Domicilio] TEXT(40),            -- length not given; chosen
    [Numero] TEXT(4),                -- length not given; chosen
    [Escalera] TEXT(2),              -- length not given; chosen
    [Piso] TEXT(2),                  -- length not given; chosen
    [Puerta] TEXT(2),                -- length not given; chosen
    [CodigoPostal] TEXT(5),          -- length not given; chosen
    [Poblacion] TEXT(40),            -- length not given; chosen
    [Provincia] TEXT(40),            -- length not given; chosen
    [CodigoRepresentante] TEXT(9),   -- NIF of the representative; length not given; chosen
    [ReferenciaCatastral] TEXT(25),  -- length not given; chosen as in ClientesProveedores
    [Nume1] CURRENCY,                -- cadastral value; type not given, chosen
    [Nume2] CURRENCY,                -- amount read by the model-210 import; type not given, chosen
    [Nume3] CURRENCY,                -- amount read by the model-210 import; type not given, chosen
    [ValorInmueble] CURRENCY,        -- type not given; chosen
    [PorcentajePropiedad] CURRENCY,  -- type not given; chosen
    [ValorActualizado] CURRENCY,     -- type not given; chosen
    [DiasUso] SHORT,                 -- days of use; type not given, chosen
    [Patrimonio] CURRENCY,           -- type not given; chosen
    [PorcentajeGravamen] CURRENCY,   -- type not given; chosen
    [Deudas] CURRENCY                -- type not given; chosen
);
CREATE UNIQUE INDEX [Principal] ON [Datos 214] ([Codigo], [Contador]) WITH PRIMARY;

-- Representatives of a taxpayer. Kept by the representatives window, read by the imports of the
-- forms that name a representative (the first character of Clase gives its kind).
CREATE TABLE [Representantes] (
    [Codigo] TEXT(9),           -- taxpayer code
    [Contador] COUNTER,
    [Nif] TEXT(9),              -- format "A09"
    [Apellido1] TEXT(20),       -- format "A20"
    [Apellido2] TEXT(20),       -- format "A20"
    [Nombre] TEXT(20),          -- format "A20"
    [Telefono] TEXT(15),        -- format "A15"
    [Email] TEXT(50),           -- format "A50"
    [Siglas] TEXT(2),           -- format "A02"
    [Domicilio] TEXT(40),       -- format "A40"
    [Numero] TEXT(4),           -- format "A04"
    [Escalera] TEXT(2),         -- format "A02"
    [Piso] TEXT(2),             -- format "A02"
    [Puerta] TEXT(2),           -- format "A02"
    [CodigoPostal] TEXT(5),     -- format "A05"
    [Poblacion] TEXT(40),       -- format "A40"
    [Provincia] TEXT(40),       -- format "A40"
    [CodigoPoblacion] TEXT(5),  -- format "A05"
    [Fax] TEXT(15),             -- format "A15"
    [Clase] TEXT(41),           -- format "LA2", list CLASEREPRE: longest code is 41 characters
    [FechaPoder] DATETIME,      -- format "F10": a date
    [Notaria] TEXT(15)          -- format "A15"
);
CREATE UNIQUE INDEX [Principal] ON [Representantes] ([Codigo], [Contador]) WITH PRIMARY;

-- Payees of withholdings for the model-190 summary. Kept by the payees window, read by the
-- model-190 import and the direct 190 file. The year upgrade adds the three incapacity columns
-- to older copies of the table.
CREATE TABLE [Perceptores190] (
    [Codigo] TEXT(9),                           -- taxpayer code
    [Contador] COUNTER,
    [Nif] TEXT(9),                              -- format "A09"
    [Nombre] TEXT(40),                          -- format "A40"
    [Siglas] TEXT(2),                           -- format "A02"
    [Domicilio] TEXT(40),                       -- format "A40"
    [Numero] TEXT(4),                           -- format "A04"
    [Escalera] TEXT(2),                         -- format "A02"
    [Piso] TEXT(2),                             -- format "A02"
    [Puerta] TEXT(2),                           -- format "A02"
    [CodigoPostal] TEXT(5),                     -- format "A05"
    [Poblacion] TEXT(40),                       -- format "A40"
    [Provincia] TEXT(40),                       -- format "A40"
    [ClavePercepcion] TEXT(1),                  -- format "A01"
    [SubClave] TEXT(2),                         -- format "A02"
    [EjercicioDevengo] SHORT,                   -- format "n04": integer of 4 digits
    [CeutaMelilla] TEXT(2),                     -- format "LA2", list SINO: "No"/"Sí"
    [Percepcion] CURRENCY,                      -- format "D1102": an amount
    [Retencion] CURRENCY,                       -- format "D1102": an amount
    [Valoracion] CURRENCY,                      -- format "D1102": an amount
    [IngresoCuentaEfectuado] CURRENCY,          -- format "D1102": an amount
    [IngresoCuentaRepercutido] CURRENCY,        -- format "D1102": an amount
    [AñoNacimiento] SHORT,                      -- format "n04": integer of 4 digits
    [SituacionFamiliar] SHORT,                  -- format "n01": integer of 1 digit
    [NifConyuge] TEXT(9),                       -- format "A09"
    [Discapacidad] SHORT,                       -- format "n01": integer of 1 digit
    [Reducciones] CURRENCY,                     -- format "D1102": an amount
    [TipoContrato] SHORT,                       -- format "n01": integer of 1 digit
    [Gastos] CURRENCY,                          -- format "D1102": an amount
    [PensionCompensatoria] CURRENCY,            -- format "D1102": an amount
    [MovilidadGeografica] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [Anualidades] CURRENCY,                     -- format "D1102": an amount
    [HijosMenor3] SHORT,                        -- format "N01": integer of 1 digit
    [HijosMenor3ParteEntera] SHORT,             -- format "N01": integer of 1 digit
    [HijosResto] SHORT,                         -- format "N02": integer of 2 digits
    [HijosRestoParteEntera] SHORT,              -- format "N02": integer of 2 digits
    [HijosMin33a65] SHORT,                      -- format "N02": integer of 2 digits
    [HijosMin33a65ParteEntera] SHORT,           -- format "N02": integer of 2 digits
    [HijosMinReducida] SHORT,                   -- format "N02": integer of 2 digits
    [HijosMinReducidaParteEntera] SHORT,        -- format "N02": integer of 2 digits
    [HijosMin65] SHORT,                         -- format "N02": integer of 2 digits
    [HijosMin65ParteEntera] SHORT,              -- format "N02": integer of 2 digits
    [AscendienteMenor75] SHORT,                 -- format "N01": integer of 1 digit
    [AscendienteMenor75ParteEntera] SHORT,      -- format "N01": integer of 1 digit
    [Ascendiente75] SHORT,                      -- format "N01": integer of 1 digit
    [Ascendiente75ParteEntera] SHORT,           -- format "N01": integer of 1 digit
    [AscendienteMin33a65] SHORT,                -- format "N01": integer of 1 digit
    [AscendienteMin33a65ParteEntera] SHORT,     -- format "N01": integer of 1 digit
    [AscendienteMinReducida] SHORT,             -- format "N01": integer of 1 digit
    [AscendienteMinReducidaParteEntera] SHORT,  -- format "N01": integer of 1 digit
    [AscendienteMin65] SHORT,                   -- format "N01": integer of 1 digit
    [AscendienteMin65ParteEntera] SHORT,        -- format "N01": integer of 1 digit
    [ComputoHijo1] SHORT,                       -- format "N01": integer of 1 digit
    [ComputoHijo2] SHORT,                       -- format "N01": integer of 1 digit
    [ComputoHijo3] SHORT,                       -- format "N01": integer of 1 digit
    [ViviendaHabitual] TEXT(2),                 -- format "LA2", list SINO: "No"/"Sí"
    [ProlongacionLaboral] TEXT(2),              -- "Sí"/"No", "No" on new rows, no window field; ahead of the columns the year upgrade appends
    [PercepcionIncapacidad] CURRENCY,           -- format "D1102": an amount
    [RetencionIncapacidad] CURRENCY,            -- format "D1102": an amount
    [IngresoCuentaIncapacidad] CURRENCY         -- format "D1102": an amount
);
CREATE UNIQUE INDEX [Principal] ON [Perceptores190] ([Codigo], [Contador]) WITH PRIMARY;
CREATE INDEX [CódigoNif] ON [Perceptores190] ([Codigo], [Nif]);

-- Codes already carried over from last year, so that the year transfer can warn before carrying
-- a code again. Written by the year transfer window, emptied for a code when the taxpayer is
-- deleted.
CREATE TABLE [CodigosTraspasados] (
    [Codigo] TEXT(9),    -- taxpayer code
    [DiaHora] TEXT(60)   -- long date, " a las " and "hh:mm" of the last transfer; length not given; chosen
);
CREATE UNIQUE INDEX [Principal] ON [CodigosTraspasados] ([Codigo]) WITH PRIMARY;

-- Entry classes with their descriptions, joined by the entry browse to show the class of each
-- entry. The template carries the fifteen classes of the entry window:
--   "I" Inversión, "S" Suplidos, "P" Provisión fondos, "A" Alquileres, "M" Amortización,
--   "E" Empleados, "+" Resto Movimientos, "F" Profesionales, "B" Adq.intra. B.C.,
--   "C" Adq.intra. B.I., "D" Importaciones B.C., "G" Importaciones B.I., "H" Entrega Intracom.,
--   "X" Operac. no sujeta, "K" Exportaciones.
CREATE TABLE [ClaseMovimientos] (
    [ClaseMov] TEXT(1),         -- class code of list CLASEMOV
    [DescripcionMov] TEXT(30)   -- shown in the entry browse; length not given; chosen
);
CREATE UNIQUE INDEX [Principal] ON [ClaseMovimientos] ([ClaseMov]) WITH PRIMARY;

-- Model 184, page 0: the cover of the return of an entity under income attribution, one row per
-- code. Kept by the model-184 window, which also stores the member count here, and the turnover
-- comes from its import from the books.
-- The model-184 window creates this table with exactly these columns when a data database lacks it.
CREATE TABLE [Caratula184] (
    [Codigo] TEXT(9),               -- taxpayer code; one cover per code, no counter
    [Nif] TEXT(9),                  -- box 0 "A09": NIF of the entity
    [Telefono] TEXT(9),             -- box 1 "A09": contact telephone
    [Nombre] TEXT(40),              -- box 2 "A40": name or company name
    [Domicilio] TEXT(40),           -- box 3 "A40": street (tax address)
    [Numero] LONG,                  -- box 4 "n04": street number (created as INTEGER, a long in Jet)
    [Municipio] TEXT(25),           -- box 5 "A25": municipality
    [Provincia] TEXT(20),           -- box 6 "A20": province
    [CPostal] TEXT(5),              -- box 7 "n05": postal code
    [TipoEntidad] TEXT(1),          -- box 8 "A01": type of entity constituted in Spain (1 civil partnership, 2 community of goods, 3 undivided inheritance, 4 community of owners, 5 others)
    [Actividad] TEXT(1),            -- box 9 "A01": main activity key
    [TipoEntidadEx] TEXT(1),        -- box 10 "A01": type of entity constituted abroad
    [Objeto] TEXT(1),               -- box 11 "A01": object of the activity key
    [ClavePais] TEXT(2),            -- box 12 "A02": country or territory key
    [PorRentaAtribuible] CURRENCY,  -- box 13 "D0302": percentage of income attributable to resident members
    [TributacionSoc] TEXT(2),       -- box 14 "A01": taxed under the company-tax regime (X)
    [ImporteNeto] CURRENCY,         -- box 15 "D1102": net turnover
    [Complementaria] TEXT(1),       -- box 16 "A01": complementary declaration (X)
    [Sustitutiva] TEXT(1),          -- box 17 "A01": substitutive declaration (X)
    [NumDeclaAnterior] TEXT(10),    -- box 18 "A10": identifying number of the previous declaration
    [NumTotalReg] LONG,             -- box 160 "n05": total number of partner records (read-only)
    [NifR] TEXT(9),                 -- box 19 "A09": representative: NIF
    [NombreR] TEXT(40),             -- box 20 "A40": representative: name
    [DomicilioR] TEXT(40),          -- box 21 "A40": representative: street
    [NumeroR] LONG,                 -- box 22 "n04": representative: number (created as INTEGER, a long in Jet)
    [MunicipioR] TEXT(25),          -- box 23 "A25": representative: municipality
    [ProvinciaR] TEXT(20),          -- box 24 "A20": representative: province
    [CPostalR] TEXT(5),             -- box 25 "n05": representative: postal code
    [FechaFirma] TEXT(10),          -- box 167 "A10": date of signature
    [PersonaContacto] TEXT(60),     -- box 168 "A60": signed by (name)
    [Cargo] TEXT(50)                -- box 169 "A50": position or employment of the signer
);
CREATE UNIQUE INDEX [Principal] ON [Caratula184] ([Codigo]) WITH PRIMARY;

-- Model 184, page 1: income of the entity, sections A to E, any number of rows per code. Kept by
-- the model-184 window, filled by its import from the books (two activities per row), written to
-- the telematic file.
-- The model-184 window creates this table with exactly these columns when a data database lacks it.
-- The year upgrade adds the columns of later releases to older copies.
CREATE TABLE [RentasI184] (
    [Codigo] TEXT(9),
    [Contador] COUNTER,
    [A_026] CURRENCY,    -- box 26 "D1102": A01 Spain: gross income
    [A_027] CURRENCY,    -- box 27 "D1102": A01 Spain: expenses
    [A_161] CURRENCY,    -- box 161 "D1102": A01 Spain: attributable income (read-only)
    [A_028] TEXT(2),     -- box 28 "A02": A02 abroad, first line: country key
    [A_029] CURRENCY,    -- box 29 "D1102": A02 abroad, first line: gross income
    [A_030] CURRENCY,    -- box 30 "D1102": A02 abroad, first line: expenses
    [A_162] CURRENCY,    -- box 162 "D1102": A02 abroad, first line: attributable income (read-only)
    [A_031] TEXT(2),     -- box 31 "A02": A02 abroad, second line: country key
    [A_032] CURRENCY,    -- box 32 "D1102": A02 abroad, second line: gross income
    [A_033] CURRENCY,    -- box 33 "D1102": A02 abroad, second line: expenses
    [A_163] CURRENCY,    -- box 163 "D1102": A02 abroad, second line: attributable income (read-only)
    [A_034] CURRENCY,    -- box 34 "D0302": A03 reduction percentage
    [A_035] CURRENCY,    -- box 35 "D1102": A03 attributable income entitled to the reduction
    [B_036] TEXT(9),     -- box 36 "A09": B first transferee: NIF
    [B_037] TEXT(40),    -- box 37 "A40": B first transferee: name
    [B_038] CURRENCY,    -- box 38 "D1102": B first transferee: yield accrued
    [B_039] TEXT(2),     -- box 39 "A02": B first transferee: country key
    [B_040] TEXT(9),     -- box 40 "A09": B second transferee: NIF
    [B_041] TEXT(40),    -- box 41 "A40": B second transferee: name
    [B_042] CURRENCY,    -- box 42 "D1102": B second transferee: yield accrued
    [B_043] TEXT(2),     -- box 43 "A02": B second transferee: country key
    [C_044] CURRENCY,    -- box 44 "D1102": C01 Spain: gross income
    [C_045] CURRENCY,    -- box 45 "D1102": C01 Spain: expenses
    [C_164] CURRENCY,    -- box 164 "D1102": C01 Spain: attributable income (read-only)
    [C_046] TEXT(2),     -- box 46 "A02": C02 abroad, first line: country key
    [C_047] CURRENCY,    -- box 47 "D1102": C02 abroad, first line: gross income
    [C_048] CURRENCY,    -- box 48 "D1102": C02 abroad, first line: expenses
    [C_165] CURRENCY,    -- box 165 "D1102": C02 abroad, first line: attributable income (read-only)
    [C_049] TEXT(2),     -- box 49 "A02": C02 abroad, second line: country key
    [C_050] CURRENCY,    -- box 50 "D1102": C02 abroad, second line: gross income
    [C_051] CURRENCY,    -- box 51 "D1102": C02 abroad, second line: expenses
    [C_166] CURRENCY,    -- box 166 "D1102": C02 abroad, second line: attributable income (read-only)
    [C_052] CURRENCY,    -- box 52 "D0302": C03 first reduction percentage
    [C_053] CURRENCY,    -- box 53 "D1102": C03 first amount entitled to reduction
    [C_054] CURRENCY,    -- box 54 "D0302": C03 second reduction percentage
    [C_055] CURRENCY,    -- box 55 "D1102": C03 second amount entitled to reduction
    [C_056] CURRENCY,    -- box 56 "D0302": C03 third reduction percentage
    [C_057] CURRENCY,    -- box 57 "D1102": C03 third amount entitled to reduction
    [C_058] TEXT(1),     -- box 58 "A01": C property situation key
    [C_059] TEXT(20),    -- box 59 "A20": C cadastral reference
    [D1_060] TEXT(1),    -- box 60 "A01": D activity 1: yield regime key
    [D1_061] TEXT(1),    -- box 61 "A01": D activity 1: activity type key
    [D1_211] TEXT(1),    -- box 211 "A01": D activity 1: cash-basis criterion (X)
    [D1_062] LONG,       -- box 62 "n05": D activity 1: IAE epigraph
    [D1_063] CURRENCY,   -- box 63 "D1102": D activity 1, Spain: gross income
    [D1_064] CURRENCY,   -- box 64 "D1102": D activity 1, Spain: staff expenses
    [D1_065] CURRENCY,   -- box 65 "D1102": D activity 1, Spain: purchases of goods
    [D1_066] CURRENCY,   -- box 66 "D1102": D activity 1, Spain: taxes
    [D1_067] CURRENCY,   -- box 67 "D1102": D activity 1, Spain: other expenses
    [D1_068] CURRENCY,   -- box 68 "D1102": D activity 1, Spain: attributable net yield
    [D1_069] TEXT(2),    -- box 69 "A02": D activity 1, abroad: country key
    [D1_070] CURRENCY,   -- box 70 "D1102": D activity 1, abroad: gross income
    [D1_071] CURRENCY,   -- box 71 "D1102": D activity 1, abroad: expenses
    [D1_072] CURRENCY,   -- box 72 "D1102": D activity 1, abroad: attributable net yield
    [D1_073] CURRENCY,   -- box 73 "D1102": D activity 1: yield entitled to reduction
    [D2_074] TEXT(1),    -- box 74 "A01": D activity 2: yield regime key
    [D2_075] TEXT(1),    -- box 75 "A01": D activity 2: activity type key
    [D2_212] TEXT(1),    -- box 212 "A01": D activity 2: cash-basis criterion (X)
    [D2_076] LONG,       -- box 76 "n05": D activity 2: IAE epigraph
    [D2_077] CURRENCY,   -- box 77 "D1102": D activity 2, Spain: gross income
    [D2_078] CURRENCY,   -- box 78 "D1102": D activity 2, Spain: staff expenses
    [D2_079] CURRENCY,   -- box 79 "D1102": D activity 2, Spain: purchases of goods
    [D2_080] CURRENCY,   -- box 80 "D1102": D activity 2, Spain: taxes
    [D2_081] CURRENCY,   -- box 81 "D1102": D activity 2, Spain: other expenses
    [D2_205] CURRENCY,   -- box 205 "D1102": D activity 2, Spain: attributable net yield
    [D2_082] TEXT(2),    -- box 82 "A02": D activity 2, abroad: country key
    [D2_083] CURRENCY,   -- box 83 "D1102": D activity 2, abroad: gross income
    [D2_084] CURRENCY,   -- box 84 "D1102": D activity 2, abroad: expenses
    [D2_085] CURRENCY,   -- box 85 "D1102": D activity 2, abroad: attributable net yield
    [D2_086] CURRENCY,   -- box 86 "D1102": D activity 2: yield entitled to reduction
    [E1_087] TEXT(9),    -- box 87 "A09": E institution 1: NIF
    [E1_088] TEXT(20),   -- box 88 "A20": E institution 1: name
    [E1_089] DATETIME,   -- box 89 "F10": E institution 1: acquisition date
    [E1_090] CURRENCY,   -- box 90 "D1102": E institution 1: liquidation value at year end
    [E1_091] CURRENCY,   -- box 91 "D1102": E institution 1: acquisition value
    [E1_092] CURRENCY,   -- box 92 "D1102": E institution 1: attributable income
    [E2_093] TEXT(9),    -- box 93 "A09": E institution 2: NIF
    [E2_094] TEXT(20),   -- box 94 "A20": E institution 2: name
    [E2_095] DATETIME,   -- box 95 "F10": E institution 2: acquisition date
    [E2_096] CURRENCY,   -- box 96 "D1102": E institution 2: liquidation value at year end
    [E2_097] CURRENCY,   -- box 97 "D1102": E institution 2: acquisition value
    [E2_098] CURRENCY,   -- box 98 "D1102": E institution 2: attributable income
    [E3_099] TEXT(9),    -- box 99 "A09": E institution 3: NIF
    [E3_100] TEXT(20),   -- box 100 "A20": E institution 3: name
    [E3_101] DATETIME,   -- box 101 "F10": E institution 3: acquisition date
    [E3_102] CURRENCY,   -- box 102 "D1102": E institution 3: liquidation value at year end
    [E3_103] CURRENCY,   -- box 103 "D1102": E institution 3: acquisition value
    [E3_104] CURRENCY    -- box 104 "D1102": E institution 3: attributable income
);
CREATE UNIQUE INDEX [Principal] ON [RentasI184] ([Codigo], [Contador]) WITH PRIMARY;

-- Model 184, page 2: income of the entity, sections F to L, any number of rows per code. Kept by
-- the model-184 window, written to the telematic file.
-- The model-184 window creates this table with exactly these columns when a data database lacks it.
CREATE TABLE [RentasII184] (
    [Codigo] TEXT(9),
    [Contador] COUNTER,
    [F_105] CURRENCY,    -- box 105 "D1102": F Spain: gains (01)
    [F_106] CURRENCY,    -- box 106 "D1102": F Spain: losses (02)
    [F_107] TEXT(2),     -- box 107 "A02": F abroad, first line: country key
    [F_108] CURRENCY,    -- box 108 "D1102": F abroad, first line: gains (03)
    [F_109] CURRENCY,    -- box 109 "D1102": F abroad, first line: losses (04)
    [F_110] TEXT(2),     -- box 110 "A02": F abroad, second line: country key
    [F_111] CURRENCY,    -- box 111 "D1102": F abroad, second line: gains (03)
    [F_112] CURRENCY,    -- box 112 "D1102": F abroad, second line: losses (04)
    [G_113] CURRENCY,    -- box 113 "D1102": G without reduction, Spain: gains (01)
    [G_114] CURRENCY,    -- box 114 "D1102": G without reduction, Spain: losses (02)
    [G_115] TEXT(2),     -- box 115 "A02": G without reduction, abroad first line: country key
    [G_116] CURRENCY,    -- box 116 "D1102": G without reduction, abroad first line: gains (03)
    [G_117] CURRENCY,    -- box 117 "D1102": G without reduction, abroad first line: losses (04)
    [G_118] TEXT(2),     -- box 118 "A02": G without reduction, abroad second line: country key
    [G_119] CURRENCY,    -- box 119 "D1102": G without reduction, abroad second line: gains (03)
    [G_120] CURRENCY,    -- box 120 "D1102": G without reduction, abroad second line: losses (04)
    [G_121] CURRENCY,    -- box 121 "D1102": G with reduction, assets not used in activities, Spain: reduced gains (05)
    [G_122] TEXT(2),     -- box 122 "A02": G with reduction, not used in activities, abroad first line: country key
    [G_123] CURRENCY,    -- box 123 "D1102": G with reduction, not used in activities, abroad first line: reduced gains (06)
    [G_124] TEXT(2),     -- box 124 "A02": G with reduction, not used in activities, abroad second line: country key
    [G_125] CURRENCY,    -- box 125 "D1102": G with reduction, not used in activities, abroad second line: reduced gains (06)
    [G_126] CURRENCY,    -- box 126 "D1102": G with reduction, assets used in activities, Spain: reduced gains (07)
    [G_127] TEXT(2),     -- box 127 "A02": G with reduction, used in activities, abroad first line: country key
    [G_128] CURRENCY,    -- box 128 "D1102": G with reduction, used in activities, abroad first line: reduced gains (08)
    [G_129] TEXT(2),     -- box 129 "A02": G with reduction, used in activities, abroad second line: country key
    [G_130] CURRENCY,    -- box 130 "D1102": G with reduction, used in activities, abroad second line: reduced gains (08)
    [H_131] CURRENCY,    -- box 131 "D1102": H accounting result
    [H_132] CURRENCY,    -- box 132 "D1102": H adjustments: increases
    [H_133] CURRENCY,    -- box 133 "D1102": H adjustments: decreases
    [H_134] CURRENCY,    -- box 134 "D1102": H attributable income (read-only)
    [I_135] CURRENCY,    -- box 135 "D1102": I01 protection of Spanish and world heritage
    [I_136] CURRENCY,    -- box 136 "D1102": I02 donations and contributions
    [I_137] CURRENCY,    -- box 137 "D1102": I03 income obtained in Ceuta and Melilla
    [I_138] CURRENCY,    -- box 138 "D1102": I04 deductions in economic activities
    [I_139] CURRENCY,    -- box 139 "D1102": I05 international double taxation
    [I_140] CURRENCY,    -- box 140 "D1102": I06 investment in new companies
    [J_141] CURRENCY,    -- box 141 "D1102": J01 international double taxation
    [J_142] CURRENCY,    -- box 142 "D1102": J02 deductions limited by the quota
    [J_143] CURRENCY,    -- box 143 "D1102": J03 donations to non-profit entities
    [J_144] CURRENCY,    -- box 144 "D1102": J04 other deductions
    [K_146] CURRENCY,    -- box 146 "D1102": K01 withholdings on movable-capital yields
    [K_147] CURRENCY,    -- box 147 "D1102": K02 withholdings on urban-property rents
    [K_148] CURRENCY,    -- box 148 "D1102": K03 withholdings on economic activities
    [K_149] CURRENCY,    -- box 149 "D1102": K04 withholdings on capital gains
    [K_150] CURRENCY,    -- box 150 "D1102": K05 withholdings on other items
    [L_151] TEXT(1),     -- box 151 "A01": L first line: income source key
    [L_152] TEXT(2),     -- box 152 "A02": L first line: country key
    [L_153] CURRENCY,    -- box 153 "D1102": L first line: excess to carry over to the next 4 years
    [L_154] TEXT(1),     -- box 154 "A01": L second line: income source key
    [L_155] TEXT(2),     -- box 155 "A02": L second line: country key
    [L_156] CURRENCY,    -- box 156 "D1102": L second line: excess to carry over
    [L_157] TEXT(1),     -- box 157 "A01": L third line: income source key
    [L_158] TEXT(2),     -- box 158 "A02": L third line: country key
    [L_159] CURRENCY     -- box 159 "D1102": L third line: excess to carry over
);
CREATE UNIQUE INDEX [Principal] ON [RentasII184] ([Codigo], [Contador]) WITH PRIMARY;

-- Model 184, page 3: one row per member. Filled from the partners by the import from the books,
-- kept by the model-184 window, read by the telematic file and the partner certificates.
-- The model-184 window creates this table with exactly these columns when a data database lacks it.
-- The year upgrade adds the columns of later releases to older copies.
CREATE TABLE [Socios184] (
    [Codigo] TEXT(9),
    [Contador] COUNTER,
    [Id_170] TEXT(9),    -- box 170 "A09": NIF of the member
    [Id_171] TEXT(9),    -- box 171 "A09": NIF of the fiscal representative
    [Id_172] TEXT(40),   -- box 172 "A40": surnames and name or company name
    [Id_173] TEXT(40),   -- box 173 "A40": tax address
    [Id_174] TEXT(2),    -- box 174 "A02": province code
    [Id_175] TEXT(2),    -- box 175 "A02": country key
    [Id_176] TEXT(2),    -- box 176 "A02": participant type key
    [Id_177] TEXT(1),    -- box 177 "A01": still a member on 31 December (X)
    [Id_178] LONG,       -- box 178 "n03": days of the year as a member (created as INTEGER, a long in Jet)
    [Id_179] CURRENCY,   -- box 179 "D0304": participation percentage
    [A01_180] CURRENCY,  -- box 180 "D1102": A.01 movable-capital yield (articles 25.1 to 25.3)
    [A02_181] CURRENCY,  -- box 181 "D1102": A.02 movable-capital yield (article 25.4)
    [A02_182] CURRENCY,  -- box 182 "D1102": A.02 reduction
    [C_183] CURRENCY,    -- box 183 "D1102": C real-estate yield
    [C_184] CURRENCY,    -- box 184 "D1102": C reduction
    [C_207] TEXT(1),     -- box 207 "A01": C property type key
    [C_206] TEXT(1),     -- box 206 "A01": C property situation key
    [C_145] TEXT(20),    -- box 145 "A20": C cadastral reference
    [C_208] TEXT(1),     -- box 208 "A01": C holder key
    [C_209] CURRENCY,    -- box 209 "D0302": C ownership percentage
    [D_185] CURRENCY,    -- box 185 "D1102": D economic-activity yield
    [D_186] CURRENCY,    -- box 186 "D1102": D reduction
    [D_210] CURRENCY,    -- box 210 "D1102": D hard-to-justify expenses
    [E_187] CURRENCY,    -- box 187 "D1102": E income from collective investment institutions
    [F01_188] CURRENCY,  -- box 188 "D1102": F.01 gains not from transfers
    [F02_189] CURRENCY,  -- box 189 "D1102": F.02 losses not from transfers
    [G01_190] CURRENCY,  -- box 190 "D1102": G.01 gains from transfers
    [G02_191] CURRENCY,  -- box 191 "D1102": G.02 losses from transfers
    [IJ_192] TEXT(1),    -- box 192 "A01": I/J deduction law key (I or J)
    [IJ_193] CURRENCY,   -- box 193 "D1102": I/J deduction 01: base or amount
    [IJ_194] CURRENCY,   -- box 194 "D1102": I/J deduction 02: base or amount
    [IJ_195] CURRENCY,   -- box 195 "D1102": I/J deduction 03: base or amount
    [IJ_196] CURRENCY,   -- box 196 "D1102": I/J deduction 04: base or amount
    [IJ_197] CURRENCY,   -- box 197 "D1102": I/J deduction 05: base or amount
    [IJ_198] CURRENCY,   -- box 198 "D1102": I/J deduction 06: base or amount
    [K_199] CURRENCY,    -- box 199 "D1102": K01 withholdings: movable capital
    [K_200] CURRENCY,    -- box 200 "D1102": K02 withholdings: urban-property rents
    [K_201] CURRENCY,    -- box 201 "D1102": K03 withholdings: economic activities
    [K_202] CURRENCY,    -- box 202 "D1102": K04 withholdings: capital gains
    [K_203] CURRENCY,    -- box 203 "D1102": K05 withholdings: other items
    [TotalClaves] LONG   -- box 204 "n05": total of keys and subkeys reported (read-only)
);
CREATE UNIQUE INDEX [Principal] ON [Socios184] ([Codigo], [Contador]) WITH PRIMARY;

-- A table of the family that the shared year-transfer routine knows: it carries the rows of a
-- code whose Asesor is 0. This program neither reads nor writes it, so only the two columns that
-- the transfer names are known.
CREATE TABLE [Incidencias] (
    [Codigo] TEXT(9),  -- taxpayer code
    [Asesor] LONG      -- 0 for the rows of the taxpayer itself; type not given; chosen
);

-- Like Incidencias: known only from the year transfer, which carries the rows of a code whose
-- Asesor is 0. Only the two columns it names are known.
CREATE TABLE [ConceptosCliente] (
    [Codigo] TEXT(9),  -- taxpayer code
    [Asesor] LONG      -- 0 for the rows of the taxpayer itself; type not given; chosen
);
