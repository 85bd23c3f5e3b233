/*
 * Keeps every record window's field definitions and database tables as constant tables and turns
 * them into DiccionarioVentana values. ConstruirDiccionario walks kVentanas in order. For each
 * row, Campos gathers the fields: first those copied from the window named by comoVentana, then
 * the row's own, then for Conceptos the generated groups, and finally sorts them by index. Campo
 * converts one table row into a CampoVentana, and kActividades then adds the movement type and
 * regularisation windows to the rows it names. Nothing is cached: each call rebuilds the whole
 * list from the tables.
 */
#include "maintenance/diccionario_campos_datos.h"

#include <algorithm>
#include <array>
#include <span>

// The fields of every record window, one row per field: index in Cmp, column, format code as
// written (three-character codes are filled to five when read), value-list key and rows.
// Column names are the tables' own, odd spellings included (IndiceEspeciaRegularizado,
// IndiceInciio, aprendiz): the windows and the tables must agree letter for letter.

namespace {

// One field of a window. Rows that are not value lists leave lista null and filas at 0, and Campo
// turns the null lista into an empty QString. Every row shown with a lista has a format beginning
// "LA". Each key carries the same count everywhere it appears (SINO 2, REGIVA 6, TIPOACTI 4,
// EXENTO 3), though nothing here checks that.
struct FilaCampo {
    // Position of the field in the window, not in this array. Rows run in ascending order but may
    // skip numbers, and Campos sorts by this value anyway.
    int indice;
    // Read with QString::fromUtf8, which the non-ASCII names such as AñoNacimiento, Años and
    // IndicePequeñaDimension need; format and list keys are read as Latin-1.
    const char* columna; // UTF-8
    // Kept as written; Campo pads it to five characters, so "A09" and "D1102" both arrive five
    // characters long.
    const char* formato;
    // Key of the value list the field offers; it goes into CampoVentana's list member unchanged.
    const char* lista = nullptr;
    // Number of entries of that list, copied as is; it is 0 whenever lista is null.
    int filas = 0;
};

// The taxpayer; field 20 is the notes text.
constexpr FilaCampo kEntradaDatos[] = {
    {0, "Codigo", "A09"},
    {1, "Apellido1", "A50"},
    {2, "Apellido2", "A20"},
    {3, "Nombre", "A15"},
    {4, "Telefono", "A15"},
    {5, "Email", "A50"},
    {6, "Siglas", "A02"},
    {7, "Domicilio", "A40"},
    {8, "Numero", "A04"},
    {9, "Escalera", "A02"},
    {10, "Piso", "A02"},
    {11, "Puerta", "A02"},
    {12, "CodigoPostal", "A05"},
    {13, "Poblacion", "A40"},
    {14, "Provincia", "A40"},
    {15, "BancoEntidad", "A04"},
    {16, "CodigoAdministracion", "A05"},
    {17, "AdministracionHacienda", "A20"},
    {18, "DelegacionHacienda", "A15"},
    {19, "Nif", "A09"},
    {20, "Notas", "M20"},
    {21, "IvaTrimestre4", "LA1", "IVA4TRI", 2},
    {22, "BancoOficina", "A04"},
    {23, "BancoDC", "A02"},
    {24, "BancoCuenta", "A10"},
    {25, "Fax", "A15"},
    {26, "CodigoPoblacion", "A05"},
    {27, "SociedadCivil", "LA2", "SINO", 2},
    {28, "CodigoPais", "A02"},
    {29, "PersonaContacto", "A60"},
    {30, "TelefonoContacto", "A09"},
    {31, "CodigoAdministracionIGIC", "A05"},
    {32, "CuentaCorrienteTributaria", "LA2", "SINO", 2},
    {33, "Observaciones", "A99"},
    {34, "LetrasEtiqueta", "A04"},
    {35, "DomiciliaPago", "LA2", "SINO", 2},
    {36, "IVAMensual", "LA2", "SINO", 2},
    {37, "PagoHipoteca", "LA1", "HIPOTECA", 2},
    {38, "Discapacidad", "N02"},
    {39, "CodigoPoblacionIGIC", "A05"},
    {40, "Movil", "A15"},
    {41, "BancoIBAN", "A04"},
};

// Clients and suppliers; fields 46 to 65 are also the fields of ImportesTrimestrales.
constexpr FilaCampo kCliPro[] = {
    {0, "Nif", "A09"},
    {1, "Nombre", "A40"},
    {2, "Siglas", "A02"},
    {3, "Domicilio", "A40"},
    {4, "Numero", "A04"},
    {5, "Escalera", "A02"},
    {6, "Piso", "A02"},
    {7, "Puerta", "A02"},
    {8, "CodigoPostal", "A05"},
    {9, "Poblacion", "A40"},
    {10, "Provincia", "A40"},
    {11, "CodigoPais", "A02"},
    {12, "Telefono", "A15"},
    {13, "Fax", "A15"},
    {14, "Email", "A50"},
    {15, "VolumenCompras", "D1102"},
    {16, "VolumenVentas", "D1102"},
    {17, "PagosMediante", "D1102"},
    {18, "ImporteMetalico", "D1102"},
    {19, "ImporteInmueble", "D1102"},
    {20, "Baja", "LA2", "SINO", 2},
    {21, "PorcentajeIVA", "D0202"},
    {22, "PorcentajeRecargo", "D0202"},
    {23, "CodigoSituacion", "LA1", "SituacionClave", 5},
    {24, "ArrendadoSiglas", "A05"},
    {25, "ArrendadoDomicilio", "A40"},
    {26, "TipoNumero", "A03"},
    {27, "ArrendadoNumero", "A04"},
    {28, "Calificacion", "A03"},
    {29, "Bloque", "A03"},
    {30, "Portal", "A03"},
    {31, "ArrendadoEscalera", "A02"},
    {32, "ArrendadoPiso", "A02"},
    {33, "ArrendadoPuerta", "A02"},
    {34, "ArrendadoCodigoPostal", "A05"},
    {35, "ArrendadoPoblacion", "A40"},
    {36, "ArrendadoProvincia", "A40"},
    {37, "CodigoMunicipio", "A05"},
    {38, "ComplementoDom", "A40"},
    {39, "ReferenciaCatastral", "A25"},
    {40, "ArrendadoAlquiler", "D1102"},
    {41, "ArrendadoIngresos", "D1102"},
    {42, "ArrendadoGastos", "D1102"},
    {43, "ArrendadoRetencion", "D1102"},
    {44, "NifRepresentante", "A09"},
    {45, "Metalico", "LA2", "SINO", 2},
    {46, "VolumenCompras1T", "D1102"},
    {47, "VolumenCompras2T", "D1102"},
    {48, "VolumenCompras3T", "D1102"},
    {49, "VolumenCompras4T", "D1102"},
    {50, "VolumenVentas1T", "D1102"},
    {51, "VolumenVentas2T", "D1102"},
    {52, "VolumenVentas3T", "D1102"},
    {53, "VolumenVentas4T", "D1102"},
    {54, "ImporteInmueble1T", "D1102"},
    {55, "ImporteInmueble2T", "D1102"},
    {56, "ImporteInmueble3T", "D1102"},
    {57, "ImporteInmueble4T", "D1102"},
    {58, "ArrendadoIngresos1T", "D1102"},
    {59, "ArrendadoIngresos2T", "D1102"},
    {60, "ArrendadoIngresos3T", "D1102"},
    {61, "ArrendadoIngresos4T", "D1102"},
    {62, "ArrendadoGastos1T", "D1102"},
    {63, "ArrendadoGastos2T", "D1102"},
    {64, "ArrendadoGastos3T", "D1102"},
    {65, "ArrendadoGastos4T", "D1102"},
};

// The quarterly breakdown of the client or supplier shown in CliPro: field i is CliPro's
// field 46 + i; the columns are field names only.
constexpr FilaCampo kImportesTrimestrales[] = {
    {0, "Compras1T", "D1102"},
    {1, "Compras2T", "D1102"},
    {2, "Compras3T", "D1102"},
    {3, "Compras4T", "D1102"},
    {4, "Ventas1T", "D1102"},
    {5, "Ventas2T", "D1102"},
    {6, "Ventas3T", "D1102"},
    {7, "Ventas4T", "D1102"},
    {8, "TInmu1T", "D1102"},
    {9, "TInmu2T", "D1102"},
    {10, "TInmu3T", "D1102"},
    {11, "TInmu4T", "D1102"},
    {12, "Alqui1T", "D1102"},
    {13, "Alqui2T", "D1102"},
    {14, "Alqui3T", "D1102"},
    {15, "Alqui4T", "D1102"},
    {16, "Gasto1T", "D1102"},
    {17, "Gasto2T", "D1102"},
    {18, "Gasto3T", "D1102"},
    {19, "Gasto4T", "D1102"},
};

// Partners of a civil partnership. No field 21.
constexpr FilaCampo kSocios[] = {
    {0, "Nif", "A09"},
    {1, "Apellido1", "A50"},
    {2, "Apellido2", "A20"},
    {3, "Nombre", "A15"},
    {4, "Telefono", "A15"},
    {5, "Email", "A50"},
    {6, "Siglas", "A02"},
    {7, "Domicilio", "A40"},
    {8, "Numero", "A04"},
    {9, "Escalera", "A02"},
    {10, "Piso", "A02"},
    {11, "Puerta", "A02"},
    {12, "CodigoPostal", "A05"},
    {13, "Poblacion", "A40"},
    {14, "Provincia", "A40"},
    {15, "BancoEntidad", "A04"},
    {16, "CodigoAdministracion", "A05"},
    {17, "AdministracionHacienda", "A20"},
    {18, "DelegacionHacienda", "A15"},
    {19, "PorcentajeParticipacion", "D0202"},
    {20, "PagoHipoteca", "LA2", "SINO", 2},
    {22, "BancoOficina", "A04"},
    {23, "BancoDC", "A02"},
    {24, "BancoCuenta", "A10"},
    {25, "Fax", "A15"},
    {26, "CodigoPoblacion", "A05"},
    {27, "LetrasEtiqueta", "A04"},
    {28, "BancoIBAN", "A04"},
};

// Twenty fields numbered 0 to 19 with no gap; the only list is field 17, keyed CLASEREPRE with
// four rows, and field 18 is one of the "F10" fields.
constexpr FilaCampo kRepresentantes[] = {
    {0, "Nif", "A09"},
    {1, "Apellido1", "A20"},
    {2, "Apellido2", "A20"},
    {3, "Nombre", "A20"},
    {4, "Telefono", "A15"},
    {5, "Email", "A50"},
    {6, "Siglas", "A02"},
    {7, "Domicilio", "A40"},
    {8, "Numero", "A04"},
    {9, "Escalera", "A02"},
    {10, "Piso", "A02"},
    {11, "Puerta", "A02"},
    {12, "CodigoPostal", "A05"},
    {13, "Poblacion", "A40"},
    {14, "Provincia", "A40"},
    {15, "CodigoPoblacion", "A05"},
    {16, "Fax", "A15"},
    {17, "Clase", "LA2", "CLASEREPRE", 4},
    {18, "FechaPoder", "F10"},
    {19, "Notaria", "A15"},
};

// Payees of withholdings. Field 27 has no definition: the engine neither shows nor writes it.
constexpr FilaCampo kPerceptores[] = {
    {0, "Nif", "A09"},
    {1, "Nombre", "A40"},
    {2, "Siglas", "A02"},
    {3, "Domicilio", "A40"},
    {4, "Numero", "A04"},
    {5, "Escalera", "A02"},
    {6, "Piso", "A02"},
    {7, "Puerta", "A02"},
    {8, "CodigoPostal", "A05"},
    {9, "Poblacion", "A40"},
    {10, "Provincia", "A40"},
    {11, "ClavePercepcion", "A01"},
    {12, "SubClave", "A02"},
    {13, "EjercicioDevengo", "n04"},
    {14, "CeutaMelilla", "LA2", "SINO", 2},
    {15, "Percepcion", "D1102"},
    {16, "Retencion", "D1102"},
    {17, "Valoracion", "D1102"},
    {18, "IngresoCuentaEfectuado", "D1102"},
    {19, "IngresoCuentaRepercutido", "D1102"},
    {20, "AñoNacimiento", "n04"},
    {21, "SituacionFamiliar", "n01"},
    {22, "NifConyuge", "A09"},
    {23, "Discapacidad", "n01"},
    {24, "Reducciones", "D1102"},
    {25, "TipoContrato", "n01"},
    {26, "Gastos", "D1102"},
    {28, "PensionCompensatoria", "D1102"},
    {29, "MovilidadGeografica", "LA2", "SINO", 2},
    {30, "Anualidades", "D1102"},
    {31, "HijosMenor3", "N01"},
    {32, "HijosMenor3ParteEntera", "N01"},
    {33, "HijosResto", "N02"},
    {34, "HijosRestoParteEntera", "N02"},
    {35, "HijosMin33a65", "N02"},
    {36, "HijosMin33a65ParteEntera", "N02"},
    {37, "HijosMinReducida", "N02"},
    {38, "HijosMinReducidaParteEntera", "N02"},
    {39, "HijosMin65", "N02"},
    {40, "HijosMin65ParteEntera", "N02"},
    {41, "AscendienteMenor75", "N01"},
    {42, "AscendienteMenor75ParteEntera", "N01"},
    {43, "Ascendiente75", "N01"},
    {44, "Ascendiente75ParteEntera", "N01"},
    {45, "AscendienteMin33a65", "N01"},
    {46, "AscendienteMin33a65ParteEntera", "N01"},
    {47, "AscendienteMinReducida", "N01"},
    {48, "AscendienteMinReducidaParteEntera", "N01"},
    {49, "AscendienteMin65", "N01"},
    {50, "AscendienteMin65ParteEntera", "N01"},
    {51, "ComputoHijo1", "N01"},
    {52, "ComputoHijo2", "N01"},
    {53, "ComputoHijo3", "N01"},
    {54, "ViviendaHabitual", "LA2", "SINO", 2},
    {55, "PercepcionIncapacidad", "D1102"},
    {56, "RetencionIncapacidad", "D1102"},
    {57, "IngresoCuentaIncapacidad", "D1102"},
};

// Epigraphs of the legal database, in the table the window's Tag chooses.
constexpr FilaCampo kEpigrafes[] = {
    {0, "Epigrafe", "A05"},
    {1, "Descripcion", "A40"},
    {2, "Descrip1L", "A23"},
    {3, "Descrip2L", "A23"},
    {4, "Descrip3L", "A23"},
    {5, "Descrip4L", "A23"},
    {6, "Descrip5L", "A23"},
    {7, "Descrip6L", "A23"},
    {8, "Descrip7L", "A23"},
    {9, "Precio1", "D0702"},
    {10, "Precio2", "D0702"},
    {11, "Precio3", "D0702"},
    {12, "Precio4", "D0702"},
    {13, "Precio5", "D0702"},
    {14, "Precio6", "D0702"},
    {15, "Precio7", "D0702"},
    {16, "Exceso", "D1102"},
    {17, "PorMinimo", "D0502"},
    {18, "PorAgraria", "B0105"},
    {19, "PorTrimestre", "D0502"},
};

// Business activities under objective estimation.
constexpr FilaCampo kModulosEmpre[] = {
    {0, "Epigrafe", "A05"},
    {1, "Descripcion", "A40"},
    {2, "Domicilio", "A40"},
    {3, "CodigoPostal", "A05"},
    {4, "Poblacion", "A40"},
    {5, "Provincia", "A40"},
    {6, "Unidad1", "D0702"},
    {7, "Unidad2", "D0702"},
    {8, "Unidad3", "D0702"},
    {9, "Unidad4", "D0702"},
    {10, "Unidad5", "D0702"},
    {11, "Unidad6", "D0702"},
    {12, "Unidad7", "D0702"},
    {13, "Definicion1", "A15"},
    {14, "Definicion2", "A15"},
    {15, "Definicion3", "A15"},
    {16, "Definicion4", "A15"},
    {17, "Definicion5", "A15"},
    {18, "Definicion6", "A15"},
    {19, "Definicion7", "A15"},
    {20, "Precio1", "D1102"},
    {21, "Precio2", "D1102"},
    {22, "Precio3", "D1102"},
    {23, "Precio4", "D1102"},
    {24, "Precio5", "D1102"},
    {25, "Precio6", "D1102"},
    {26, "Precio7", "D1102"},
    {27, "Rendimiento1", "D1102"},
    {28, "Rendimiento2", "D1102"},
    {29, "Rendimiento3", "D1102"},
    {30, "Rendimiento4", "D1102"},
    {31, "Rendimiento5", "D1102"},
    {32, "Rendimiento6", "D1102"},
    {33, "Rendimiento7", "D1102"},
    {34, "RendimientoPrevio", "D1102"},
    {35, "PersonasEjercicioAnterior", "D0202"},
    {36, "IncentivosEmpleo", "D1102"},
    {37, "IncentivosInversion", "D1102"},
    {38, "IndiceEspecial", "D0102"},
    {39, "DiasTemporada", "N03"},
    {40, "Exceso", "D0102"},
    {41, "IndicePequeñaDimension", "D0102"},
    {42, "IndiceTemporada", "D0102"},
    {43, "IndiceInicioActividad", "D0102"},
    {44, "DiasTrimestre1", "N02"},
    {45, "DiasTrimestre2", "N02"},
    {46, "DiasTrimestre3", "N02"},
    {47, "DiasTrimestre4", "N02"},
    {48, "NetoTrimestre1", "D1102"},
    {49, "NetoTrimestre2", "D1102"},
    {50, "NetoTrimestre3", "D1102"},
    {51, "NetoTrimestre4", "D1102"},
    {52, "CuotaTrimestre1", "D1102"},
    {53, "CuotaTrimestre2", "D1102"},
    {54, "CuotaTrimestre3", "D1102"},
    {55, "CuotaTrimestre4", "D1102"},
    {56, "FechaAlta", "F10"},
    {57, "FechaBaja", "F10"},
    {58, "RegimenIVA", "LA1", "REGIVA", 6},
    {59, "UnidadRegularizada1", "D0702"},
    {60, "UnidadRegularizada2", "D0702"},
    {61, "UnidadRegularizada3", "D0702"},
    {62, "UnidadRegularizada4", "D0702"},
    {63, "UnidadRegularizada5", "D0702"},
    {64, "UnidadRegularizada6", "D0702"},
    {65, "UnidadRegularizada7", "D0702"},
    {66, "RdtoIrregular", "D1102"},
    {67, "NetoModulos", "D1102"},
    {68, "IndiceEspeciaRegularizado", "D0102"},
    {69, "IndicePequeñaDimensionRegularizado", "D0102"},
    {70, "IndiceTemporadaRegularizado", "D0102"},
    {71, "IndiceInicioActividadRegularizado", "D0102"},
    {72, "NetoAnterior", "D1102"},
};

// Regularisation of the activity shown in ModulosEmpre; field names only. No fields 21, 22
// and 26.
constexpr FilaCampo kRegulaModulos[] = {
    {0, "Horasmas19", "N06"},
    {1, "Horasmenos9", "N06"},
    {2, "aprendiz", "N06"},
    {3, "Titular", "N06"},
    {4, "Conyuge", "N06"},
    {5, "NOAsa", "N06"},
    {6, "Cant1", "D0602"},
    {7, "Dias1", "N03"},
    {8, "Cant2", "D0602"},
    {9, "Dias2", "N03"},
    {10, "Cant3", "D0602"},
    {11, "Dias3", "N03"},
    {12, "HorasConvenio", "N05"},
    {13, "Unidad1", "D0702"},
    {14, "Unidad2", "D0702"},
    {15, "Unidad3", "D0702"},
    {16, "Unidad4", "D0702"},
    {17, "Unidad5", "D0702"},
    {18, "Unidad6", "D0702"},
    {19, "Unidad7", "D0702"},
    {20, "RIrregular", "D1102"},
    {23, "IndiceEspecial", "D0102"},
    {24, "IndicePequena", "D0102"},
    {25, "IndiceTemporada", "D0102"},
    {27, "IndiceInciio", "D0102"},
};

// Agricultural activities under objective estimation.
constexpr FilaCampo kAgrarias[] = {
    {0, "Epigrafe", "A05"},
    {1, "Descripcion", "A40"},
    {2, "Domicilio", "A40"},
    {3, "CodigoPostal", "A05"},
    {4, "Poblacion", "A40"},
    {5, "Provincia", "A40"},
    {6, "IndiceJovenes", "LA2", "SINO", 2},
    {7, "IngresosTrimestre1", "D1102"},
    {8, "IngresosTrimestre2", "D1102"},
    {9, "IngresosTrimestre3", "D1102"},
    {10, "IngresosTrimestre4", "D1102"},
    {11, "Tipo2Trimestre1", "D1102"},
    {12, "Tipo2Trimestre2", "D1102"},
    {13, "Tipo2Trimestre3", "D1102"},
    {14, "Tipo2Trimestre4", "D1102"},
    {15, "Reduccion1", "D1102"},
    {16, "Reduccion2", "D1102"},
    {17, "Reduccion3", "D1102"},
    {18, "Reduccion4", "D1102"},
    {19, "ReduccionJoven1", "D1102"},
    {20, "ReduccionJoven2", "D1102"},
    {21, "ReduccionJoven3", "D1102"},
    {22, "ReduccionJoven4", "D1102"},
    {23, "RetencionTrimestre1", "D1102"},
    {24, "RetencionTrimestre2", "D1102"},
    {25, "RetencionTrimestre3", "D1102"},
    {26, "RetencionTrimestre4", "D1102"},
    {27, "CuotaTrimestre1", "D1102"},
    {28, "CuotaTrimestre2", "D1102"},
    {29, "CuotaTrimestre3", "D1102"},
    {30, "CuotaTrimestre4", "D1102"},
    {31, "NetoAnterior", "D1102"},
};

// VAT activities. IGIC shares fields 0 to 71.
constexpr FilaCampo kIVA[] = {
    {0, "TipoActividad", "LA1", "TIPOACTI", 4},
    {1, "Epigrafe", "A05"},
    {2, "Descripcion", "A40"},
    {3, "Domicilio", "A40"},
    {4, "CodigoPostal", "A05"},
    {5, "Poblacion", "A40"},
    {6, "Provincia", "A40"},
    {7, "Regimen", "LA1", "REGIVA", 6},
    {8, "PorcentajeMinimo", "D0202"},
    {9, "IndiceAgricola", "B0105"},
    {10, "IndiceTemporada", "D0102"},
    {11, "DiasTemporada", "n03"},
    {12, "Unidad1", "D0702"},
    {13, "Unidad2", "D0702"},
    {14, "Unidad3", "D0702"},
    {15, "Unidad4", "D0702"},
    {16, "Unidad5", "D0702"},
    {17, "Unidad6", "D0702"},
    {18, "Unidad7", "D0702"},
    {19, "LoteriaTrimestre1", "D1102"},
    {20, "LoteriaTrimestre2", "D1102"},
    {21, "LoteriaTrimestre3", "D1102"},
    {22, "LoteriaTrimestre4", "D1102"},
    {23, "IngresosTrimestre1", "D1102"},
    {24, "IngresosTrimestre2", "D1102"},
    {25, "IngresosTrimestre3", "D1102"},
    {26, "IngresosTrimestre4", "D1102"},
    {27, "DiasTrimestre1", "n02"},
    {28, "DiasTrimestre2", "n02"},
    {29, "DiasTrimestre3", "n02"},
    {30, "DiasTrimestre4", "n02"},
    {31, "CuotaTrimestre1", "D1102"},
    {32, "CuotaTrimestre2", "D1102"},
    {33, "CuotaTrimestre3", "D1102"},
    {34, "CuotaTrimestre4", "D1102"},
    {35, "Definicion1", "A15"},
    {36, "Definicion2", "A15"},
    {37, "Definicion3", "A15"},
    {38, "Definicion4", "A15"},
    {39, "Definicion5", "A15"},
    {40, "Definicion6", "A15"},
    {41, "Definicion7", "A15"},
    {42, "Precio1", "D1102"},
    {43, "Precio2", "D1102"},
    {44, "Precio3", "D1102"},
    {45, "Precio4", "D1102"},
    {46, "Precio5", "D1102"},
    {47, "Precio6", "D1102"},
    {48, "Precio7", "D1102"},
    {49, "Rendimiento1", "D1102"},
    {50, "Rendimiento2", "D1102"},
    {51, "Rendimiento3", "D1102"},
    {52, "Rendimiento4", "D1102"},
    {53, "Rendimiento5", "D1102"},
    {54, "Rendimiento6", "D1102"},
    {55, "Rendimiento7", "D1102"},
    {56, "RendimientoPrevio", "D1102"},
    {57, "PorcentajeTrimestre", "D0202"},
    {58, "UnidadRegularizada1", "D0702"},
    {59, "UnidadRegularizada2", "D0702"},
    {60, "UnidadRegularizada3", "D0702"},
    {61, "UnidadRegularizada4", "D0702"},
    {62, "UnidadRegularizada5", "D0702"},
    {63, "UnidadRegularizada6", "D0702"},
    {64, "UnidadRegularizada7", "D0702"},
    {65, "CuotaMinima", "D1102"},
    {66, "CuotaDevengada", "D1102"},
    {67, "CuotaSoportada", "D1102"},
    {68, "CuotaDerivada", "D1102"},
    {69, "CuotaDevengadaLoterias", "D1102"},
    {70, "Por1Devengada", "D1102"},
    {71, "Resultado", "D1102"},
    {72, "CuotaOtrosPaises", "D1102"},
    {73, "IndiceAgricola12T", "D0103"},
    {74, "FechaAlta", "F10"},
    {75, "FechaBaja", "F10"},
    {76, "ActividadPrincipal", "LA2", "SINO", 2},
    {77, "VolumenIngresos1Agr", "D1102"},
    {78, "VolumenIngresos2Agr", "D1102"},
    {79, "CuotaSoportada1Agr", "D1102"},
    {80, "CuotaSoportada2Agr", "D1102"},
    {81, "Loterias1P", "D1102"},
    {82, "Loterias2P", "D1102"},
    {83, "CuotaDevengada1", "D1102"},
    {84, "CuotaDevengada2", "D1102"},
    {85, "CuotaDevengada3", "D1102"},
};

// IGIC activities: fields 0 to 71 as IVA, the refund of other countries' quotas that the
// regularisation writes, and the main-activity flag.
constexpr FilaCampo kIGIC[] = {
    {72, "CuotaOtrosPaises", "D1102"},
    {73, "ActividadPrincipal", "LA2", "SINO", 2},
};

// Direct-estimation activities.
constexpr FilaCampo kDirecta[] = {
    {0, "TipoActividad", "LA1", "TIPOACTI", 4},
    {1, "Epigrafe", "A05"},
    {2, "Descripcion", "A40"},
    {3, "Domicilio", "A30"},
    {4, "CodigoPostal", "A05"},
    {5, "Poblacion", "A20"},
    {6, "Provincia", "A20"},
    {7, "Regimen", "LA1", "REGIMEN", 2},
    {8, "CoeficienteGastos", "D0202"},
    {9, "IngresoTrimestre1", "D1102"},
    {10, "IngresoTrimestre2", "D1102"},
    {11, "IngresoTrimestre3", "D1102"},
    {12, "IngresoTrimestre4", "D1102"},
    {13, "GastosTrimestre1", "D1102"},
    {14, "GastosTrimestre2", "D1102"},
    {15, "GastosTrimestre3", "D1102"},
    {16, "GastosTrimestre4", "D1102"},
    {17, "ImpCoefGasTrim1", "D1102"},
    {18, "ImpCoefGasTrim2", "D1102"},
    {19, "ImpCoefGasTrim3", "D1102"},
    {20, "ImpCoefGasTrim4", "D1102"},
    {21, "DifereEmpreTrim1", "D1102"},
    {22, "DifereEmpreTrim2", "D1102"},
    {23, "DifereEmpreTrim3", "D1102"},
    {24, "DifereEmpreTrim4", "D1102"},
    {25, "ImporteTrimestre1", "D1102"},
    {26, "ImporteTrimestre2", "D1102"},
    {27, "ImporteTrimestre3", "D1102"},
    {28, "ImporteTrimestre4", "D1102"},
    {29, "RetencionTrimestre1", "D1102"},
    {30, "RetencionTrimestre2", "D1102"},
    {31, "RetencionTrimestre3", "D1102"},
    {32, "RetencionTrimestre4", "D1102"},
    {33, "CuotaTrimestre1", "D1102"},
    {34, "CuotaTrimestre2", "D1102"},
    {35, "CuotaTrimestre3", "D1102"},
    {36, "CuotaTrimestre4", "D1102"},
    {37, "AgrariasIngresoTrimestre1", "D1102"},
    {38, "AgrariasIngresoTrimestre2", "D1102"},
    {39, "AgrariasIngresoTrimestre3", "D1102"},
    {40, "AgrariasIngresoTrimestre4", "D1102"},
    {41, "AgrariasImporteTrimestre1", "D1102"},
    {42, "AgrariasImporteTrimestre2", "D1102"},
    {43, "AgrariasImporteTrimestre3", "D1102"},
    {44, "AgrariasImporteTrimestre4", "D1102"},
    {45, "AgrariasRetencionTrimestre1", "D1102"},
    {46, "AgrariasRetencionTrimestre2", "D1102"},
    {47, "AgrariasRetencionTrimestre3", "D1102"},
    {48, "AgrariasRetencionTrimestre4", "D1102"},
    {49, "AgrariasCuotaTrimestre1", "D1102"},
    {50, "AgrariasCuotaTrimestre2", "D1102"},
    {51, "AgrariasCuotaTrimestre3", "D1102"},
    {52, "AgrariasCuotaTrimestre4", "D1102"},
    {53, "RegimenIVA", "LA1", "REGIVA", 6},
    {54, "FechaAlta", "F10"},
    {55, "FechaBaja", "F10"},
    {56, "NetoAnterior", "D1102"},
};

// Capital goods.
constexpr FilaCampo kBInversion[] = {
    {0, "Descripcion", "A30"},
    {1, "TipoInmovilizado", "LA1", "TIPOBIEN", 22},
    {2, "Observaciones", "A99"},
    {3, "NifProveedor", "A09"},
    {4, "NombreProveedor", "A40"},
    {5, "NumeroAnotacion", "A07"},
    {6, "ValorCompra", "D1102"},
    {7, "FechaCompra", "F10"},
    {8, "FechaUtilizacion", "F10"},
    {9, "TipoAmortizacion", "LA1", "TIPOAMOR", 3},
    {10, "FechaFinAmortizacion", "F10"},
    {11, "PorcentajeAmortizacion", "D0302"},
    {12, "Años", "D0202"},
    {13, "ValorResidual", "D1102"},
    {14, "AmortizacionAntes", "D1102"},
    {15, "AmortizacionAnual", "D1102"},
    {16, "AmortizacionTotal", "D1102"},
    {17, "AmortizacionFiscal", "D1102"},
    {18, "AmortizacionMinima", "D1102"},
    {19, "FechaBaja", "F10"},
    {20, "MotivoBaja", "A99"},
    {21, "ImporteEnero", "D1102"},
    {22, "ImporteFebrero", "D1102"},
    {23, "ImporteMarzo", "D1102"},
    {24, "ImporteAbril", "D1102"},
    {25, "ImporteMayo", "D1102"},
    {26, "ImporteJunio", "D1102"},
    {27, "ImporteJulio", "D1102"},
    {28, "ImporteAgosto", "D1102"},
    {29, "ImporteSetiembre", "D1102"},
    {30, "ImporteOctubre", "D1102"},
    {31, "ImporteNoviembre", "D1102"},
    {32, "ImporteDiciembre", "D1102"},
};

// Regularisation of the VAT activity shown in IVA (and, alike, of the IGIC activity shown
// in IGIC); field names only.
constexpr FilaCampo kRegula[] = {
    {0, "Horasmas19", "N06"},
    {1, "Horasmenos9", "N06"},
    {2, "aprendiz", "N06"},
    {3, "Titular", "N06"},
    {4, "Conyuge", "N06"},
    {5, "NOAsa", "N06"},
    {6, "Cant1", "D0602"},
    {7, "Dias1", "N03"},
    {8, "Cant2", "D0602"},
    {9, "Dias2", "N03"},
    {10, "Cant3", "D0602"},
    {11, "Dias3", "N03"},
    {12, "HorasConvenio", "N05"},
    {13, "Unidad1", "D0702"},
    {14, "Unidad2", "D0702"},
    {15, "Unidad3", "D0702"},
    {16, "Unidad4", "D0702"},
    {17, "Unidad5", "D0702"},
    {18, "Unidad6", "D0702"},
    {19, "Unidad7", "D0702"},
    {20, "CuotaDevLoterias", "D1102"},
    {21, "CuotaOPCorrientes", "D1102"},
    {22, "CuotaOPaises", "D1102"},
};

// Conceptos: fifteen concept groups; group i (1 to 15) puts each of these columns, followed by
// i in decimal, in field primero + i - 1.
struct GrupoConceptos {
    // Field index of the group's first column; the next fourteen columns take the following
    // indices.
    int primero;
    // Start of the column name; Campos appends the number 1 to 15, so "IVAIngreso" gives
    // IVAIngreso1 to IVAIngreso15.
    const char* raiz;
    // Same meaning as FilaCampo's formato, padded the same way by Campo.
    const char* formato;
    // Same meaning as FilaCampo's lista; only the Renta, IVA and 347 groups set it.
    const char* lista = nullptr;
    // Same meaning as FilaCampo's filas.
    int filas = 0;
};
// Both the number of columns per group and the spacing of the primero values (0, 15, 30 and so
// on). Changing it without moving primero would make groups overlap or leave gaps.
constexpr int kGruposConceptos = 15;
// Eight groups of fifteen give fields 0 to 119. For example, group {45, "347Ingreso"} with i = 15
// yields field 45 + 15 - 1 = 59, named 347Ingreso15.
constexpr GrupoConceptos kConceptos[] = {
    {0, "DescripcionIngreso", "A15"},      {15, "RentaIngreso", "LA2", "SINO", 2},
    {30, "IVAIngreso", "LA2", "EXENTO", 3}, {45, "347Ingreso", "LA2", "SINO", 2},
    {60, "DescripcionGasto", "A15"},       {75, "RentaGasto", "LA2", "SINO", 2},
    {90, "IVAGasto", "LA2", "EXENTO", 3},   {105, "347Gasto", "LA2", "SINO", 2},
};

// One window of the dictionary. The order of kVentanas is the order ConstruirDiccionario returns
// them in.
struct FilaVentana {
    // Latin-1 key matched with qstrcmp by Fila, by comoVentana of other rows, by kActividades and
    // by the Conceptos test in Campos, so it must be unique and spelled identically everywhere.
    const char* nombre;
    // Up to three table names. Slots not given in the initializer are null pointers, which
    // ConstruirDiccionario skips, so "{}" gives a window with no tables.
    std::array<const char*, 3> tablas;
    // Copied unchanged into DiccionarioVentana; the rows without tables use BaseVentana::Ninguna.
    BaseVentana base;
    // The window's own rows. It is empty for Conceptos, whose fields come from kConceptos, and for
    // RegulaIGIC, which copies all of Regula.
    std::span<const FilaCampo> campos;
    // Fields 0 to hasta of this other window come first, defined as there.
    const char* comoVentana = nullptr;
    // Inclusive upper bound on the copied indices; it is read only when comoVentana is set. IGIC
    // uses 71 so that IVA's fields 72 and 73 give way to IGIC's own 72 and 73.
    int hasta = -1;
};

// Seventeen windows. Fila returns the first row with a given name, so a repeated name would hide
// the later row.
constexpr FilaVentana kVentanas[] = {
    {"EntradaDatos", {"Contribuyentes"}, BaseVentana::General, kEntradaDatos},
    {"CliPro", {"ClientesProveedores"}, BaseVentana::Datos, kCliPro},
    {"ImportesTrimestrales", {}, BaseVentana::Ninguna, kImportesTrimestrales},
    {"Conceptos", {"Conceptos"}, BaseVentana::Datos, {}}, // its fields come from kConceptos
    {"Socios", {"Socios"}, BaseVentana::Datos, kSocios},
    {"Representantes", {"Representantes"}, BaseVentana::Datos, kRepresentantes},
    {"Perceptores", {"Perceptores190"}, BaseVentana::Datos, kPerceptores},
    {"Epigrafes", {"IGIC", "LegalIVA", "LegalModulos"}, BaseVentana::Legal, kEpigrafes},
    {"ModulosEmpre", {"Modulos Empresariales"}, BaseVentana::Datos, kModulosEmpre},
    {"RegulaModulos", {}, BaseVentana::Ninguna, kRegulaModulos},
    {"Agrarias", {"Modulos Agrarios"}, BaseVentana::Datos, kAgrarias},
    {"IVA", {"Iva"}, BaseVentana::Datos, kIVA},
    {"IGIC", {"IGIC"}, BaseVentana::Datos, kIGIC, "IVA", 71},
    {"Directa", {"Actividades Directas"}, BaseVentana::Datos, kDirecta},
    {"BInversion", {"Bienes Inversion"}, BaseVentana::Datos, kBInversion},
    {"Regula", {}, BaseVentana::Ninguna, kRegula},
    {"RegulaIGIC", {}, BaseVentana::Ninguna, {}, "Regula", 22},
};

// What the activity cards add to their description (see DiccionarioVentana).
struct FilaActividad {
    // Name of a row in kVentanas; a name found nowhere there adds nothing.
    const char* ventana;
    // Single-letter movement type (D, A or E); null for IVA and IGIC.
    const char* tipoMovimientos;
    // Name of another row of kVentanas (Regula or RegulaIGIC), or null.
    const char* regulaSimplificada;
    // Name of another row of kVentanas; only ModulosEmpre sets it, to RegulaModulos.
    const char* regulaOtra;
};

// Five rows, each naming a different window. Windows not listed keep DiccionarioVentana's defaults
// for the three members.
constexpr FilaActividad kActividades[] = {
    {"Directa", "D", nullptr, nullptr},
    {"Agrarias", "A", nullptr, nullptr},
    {"ModulosEmpre", "E", "Regula", "RegulaModulos"},
    {"IVA", nullptr, "Regula", nullptr},
    {"IGIC", nullptr, "RegulaIGIC", nullptr},
};

// The aggregate initializer below lists its values in the order indice, columna, formato, lista,
// filas, so it depends on CampoVentana declaring its members in that order.
CampoVentana Campo(int indice, const QString& columna, const char* formato, const char* lista,
                   int filas) {
    // leftJustified pads with spaces and does not cut longer codes, so "F10" becomes "F10"
    // followed by two spaces while "D1102" is unchanged.
    return {indice, columna, QString::fromLatin1(formato).leftJustified(5, u' '),
            lista ? QString::fromLatin1(lista) : QString(), filas};
}

// Linear search by name over kVentanas; the first match wins.
const FilaVentana* Fila(const char* nombre) {
    for (const FilaVentana& v : kVentanas)
        if (qstrcmp(v.nombre, nombre) == 0)
            return &v;
    // Returned for an unknown name; the caller in Campos does not test for it.
    return nullptr;
}

// Builds one window's field list in three stages, copied, own and generated, and the final sort
// makes the result independent of the order in which the stages append.
QList<CampoVentana> Campos(const FilaVentana& v) {
    QList<CampoVentana> campos;
    // comoVentana must name a row of kVentanas, because Fila's result is dereferenced at once.
    // Only that row's own campos are read, so its own comoVentana or generated fields are not
    // carried over. IGIC takes IVA's 72 rows 0 to 71 and adds 72 and 73, for 74 fields; RegulaIGIC
    // takes Regula's 23 rows 0 to 22, all of them.
    if (v.comoVentana)
        for (const FilaCampo& f : Fila(v.comoVentana)->campos)
            if (f.indice <= v.hasta)
                campos.append(Campo(f.indice, QString::fromUtf8(f.columna), f.formato, f.lista,
                                    f.filas));
    // Own rows keep their table order here; any index also copied from comoVentana would appear
    // twice, since nothing removes duplicates.
    for (const FilaCampo& f : v.campos)
        campos.append(Campo(f.indice, QString::fromUtf8(f.columna), f.formato, f.lista, f.filas));
    // Chosen by name rather than by an empty campos span, since RegulaIGIC's span is empty too.
    if (qstrcmp(v.nombre, "Conceptos") == 0) {
        // Appends group after group, fifteen columns each, which already yields ascending indices
        // 0 to 119 before the sort.
        for (const GrupoConceptos& g : kConceptos)
            for (int i = 1; i <= kGruposConceptos; ++i)
                campos.append(Campo(g.primero + i - 1,
                                    QString::fromLatin1(g.raiz) + QString::number(i), g.formato,
                                    g.lista, g.filas));
    }
    // Sorts by indice through the projection. std::ranges::sort is not stable, so two fields with
    // the same index would end in no defined order.
    std::ranges::sort(campos, {}, &CampoVentana::indice);
    return campos;
}

} // namespace

// Walks kVentanas once, copies name, tables and base, asks Campos for the fields and then applies
// any matching kActividades row.
QList<DiccionarioVentana> ConstruirDiccionario() {
    QList<DiccionarioVentana> ventanas;
    // One DiccionarioVentana per row, in table order, so EntradaDatos comes first and RegulaIGIC
    // last.
    for (const FilaVentana& v : kVentanas) {
        DiccionarioVentana d;
        d.nombre = QString::fromLatin1(v.nombre);
        // Skips the null slots, so Epigrafes gets three tables, most windows one, and the four
        // regularisation and breakdown windows none.
        for (const char* tabla : v.tablas)
            if (tabla)
                d.tablas.append(QString::fromLatin1(tabla));
        d.base = v.base;
        d.campos = Campos(v);
        // All of kActividades is scanned for each window; if several rows named the same window,
        // the last would win.
        for (const FilaActividad& a : kActividades)
            if (qstrcmp(a.ventana, v.nombre) == 0) {
                d.tipoMovimientos = QString::fromLatin1(a.tipoMovimientos);
                d.regulaSimplificada = QString::fromLatin1(a.regulaSimplificada);
                d.regulaOtra = QString::fromLatin1(a.regulaOtra);
            }
        // Moved, since d is rebuilt on the next pass of the loop.
        ventanas.append(std::move(d));
    }
    return ventanas;
}
