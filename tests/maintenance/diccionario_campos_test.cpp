/*
 * Checks the per-window field dictionary against the SQL schema files and against fixed
 * expectations, then checks that DefineCamposMnt applies those definitions to a window's boxes.
 * Schema files are parsed into maps from upper-cased table name to columns, and Incompatible
 * compares each field's five-character format code with its column's type and size. The Ventanas
 * test pins each listed window's tables, base, field count, last index, gaps and sample rows. It
 * also requires VentanasConDiccionario to return exactly those names in the same order. The
 * DefineCamposMnt tests use VentanaFalsa, whose boxes start at max length 77 so boxes left
 * untouched can be told apart.
 */
#include "maintenance/diccionario_campos.h"

#include "core/propiedades_control.h"
#include "core/rutinas_texto.h"
#include "core/ventana_mantenimiento.h"
#include "maintenance/lista_valores.h"
#include "platform/db/sql/traductor_sql.h"

#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The columns of every table of one schema source, by table name in upper case.
using Esquema = QMap<QString, QList<DefinicionCampo>>;

// Splits the file into statements and keeps only those AnalizarDdl parses as a CrearTabla;
// unparsable or other statements are skipped. A table seen twice under the same upper-cased name
// keeps its later columns, since QMap::insert overwrites. A file that fails to open is recorded as
// a test failure, but the function still returns, so its tables are simply absent and the later
// contains assertion fails.
Esquema LeerEsquema(const char* fichero) {
    QFile f(QStringLiteral(RUK_DATOS "/schema/") + QString::fromLatin1(fichero));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fichero;
    Esquema esquema;
    for (const QString& sentencia : SqlJet::DividirSentencias(QString::fromUtf8(f.readAll()))) {
        const auto ddl = SqlJet::AnalizarDdl(sentencia);
        if (const auto* t = ddl ? std::get_if<SqlJet::CrearTabla>(&*ddl) : nullptr)
            esquema.insert(t->tabla.toUpper(), t->campos);
    }
    return esquema;
}

// All three statics are declared before the switch, so the first call parses all three files
// whatever base it asks for, and every later call in the process reuses them.
const Esquema& EsquemaDe(BaseVentana base) {
    static const Esquema general = LeerEsquema("GEN16.sql");
    static const Esquema datos = LeerEsquema("RUK16.sql");
    static const Esquema legal = LeerEsquema("LEGAL16.sql");
    static const Esquema ninguna;
    switch (base) {
    case BaseVentana::General:
        return general;
    case BaseVentana::Datos:
        return datos;
    case BaseVentana::Legal:
        return legal;
    case BaseVentana::Ninguna:
        break;
    }
    // Reached for Ninguna and for any value outside the enumerators, giving an empty schema.
    return ninguna;
}

// The longest stored code of a value list, and whether every code is a number.
struct Codigos {
    // Starts at zero, so a list with no codes needs a column of any size.
    int largo = 0;
    // Starts true, so a list with no codes counts as numeric.
    bool numericos = true;
};

// The list text is split on '|' and only the pieces at odd positions are measured as codes. For
// "Uno|1|Dos|22" the pieces at 1 and 3 are "1" and "22", giving largo 2 and numericos true. A
// trailing unpaired piece at an even position is ignored.
Codigos CodigosDe(const QString& clave) {
    Codigos c;
    const QStringList piezas = SepararTexto(ListaValores(clave), u'|');
    for (int i = 1; i < piezas.size(); i += 2) {
        c.largo = std::max(c.largo, int(piezas[i].size()));
        bool numero = false;
        piezas[i].toInt(&numero);
        c.numericos = c.numericos && numero;
    }
    return c;
}

bool EsEntero(int tipo) {
    return tipo == TipoCampo::Byte || tipo == TipoCampo::Entero || tipo == TipoCampo::Largo;
}

// The most digits an integer column holds whatever they are.
int DigitosEntero(int tipo) {
    // Only reached after EsEntero has held, so anything but Byte or Entero is Largo. A format "N03
    // " has width 3: Byte (2) fails, while Entero (4) and Largo (9) pass.
    return tipo == TipoCampo::Byte ? 2 : tipo == TipoCampo::Entero ? 4 : 9;
}

// Why the column cannot hold the field; empty when it can.
QString Incompatible(const CampoVentana& campo, const DefinicionCampo& columna) {
    // The format is read as a letter and a two-digit width: "A09  " gives 9 and "D1102" gives 11.
    // For "LA1  " the width reads "A1", toInt yields 0, and the list branch never uses it.
    const QChar letra = campo.formato.front();
    const int ancho = campo.formato.mid(1, 2).toInt();
    // Trims the format so the message shows "A09" rather than "A09  ".
    const auto esperado = [&](const char* que) {
        return QStringLiteral("%1 needs %2, the table has type %3 size %4")
            .arg(campo.formato.trimmed(), QString::fromLatin1(que))
            .arg(columna.tipo)
            .arg(columna.tamano);
    };
    switch (letra.unicode()) {
    // A memo column holds text of any width; a text column must be at least the field's width, so
    // "A15  " needs Texto of size 15 or more.
    case u'A':
        if (columna.tipo == TipoCampo::Memo ||
            (columna.tipo == TipoCampo::Texto && columna.tamano >= ancho))
            return {};
        return esperado("a text as long as the field");
    case u'M':
        return columna.tipo == TipoCampo::Memo ? QString() : esperado("a memo");
    // Both letters need an integer column whose type can hold the width's digit count.
    case u'N':
    case u'n':
        return EsEntero(columna.tipo) && DigitosEntero(columna.tipo) >= ancho
                   ? QString()
                   : esperado("an integer of as many digits");
    // Both letters need a currency column; the width and decimals are not compared.
    case u'D':
    case u'S':
        return columna.tipo == TipoCampo::Moneda ? QString() : esperado("currency");
    case u'B':
        return columna.tipo == TipoCampo::Doble ? QString() : esperado("a double");
    case u'F':
        return columna.tipo == TipoCampo::Fecha ? QString() : esperado("a date");
    // A second character 'N' needs every code to be numeric and an integer column. Otherwise the
    // column must be text at least as long as the longest code: codes "1" and "22" need Texto of
    // size 2 or more. The digit after "LA" plays no part here.
    case u'L': {
        const Codigos codigos = CodigosDe(campo.lista);
        if (campo.formato[1] == u'N')
            return codigos.numericos && EsEntero(columna.tipo) ? QString()
                                                              : esperado("an integer code");
        return columna.tipo == TipoCampo::Texto && columna.tamano >= codigos.largo
                   ? QString()
                   : esperado("a text as long as the longest code");
    }
    default:
        return esperado("a known format letter");
    }
}

} // namespace

// Every column a window names is in its table, with a type that holds what the field writes,
// and the window's fields keep the table's column order.
TEST(DiccionarioCampos, ColumnasDelEsquema) {
    // Counts every field checked over all windows and tables, so that an empty window list or an
    // empty schema cannot pass unnoticed.
    int comprobados = 0;
    for (const QString& nombre : VentanasConDiccionario()) {
        SCOPED_TRACE(nombre.toStdString());
        const DiccionarioVentana* ventana = DiccionarioDeVentana(nombre);
        ASSERT_NE(ventana, nullptr);
        // A window has tables exactly when it has a base; windows with base Ninguna skip the loop
        // below, and their fields are never checked against a schema.
        EXPECT_EQ(ventana->tablas.isEmpty(), ventana->base == BaseVentana::Ninguna);
        for (const QString& tabla : ventana->tablas) {
            SCOPED_TRACE(tabla.toStdString());
            const Esquema& esquema = EsquemaDe(ventana->base);
            // Upper-cased to match LeerEsquema's keys, so "Modulos Empresariales" is looked up as
            // "MODULOS EMPRESARIALES".
            ASSERT_TRUE(esquema.contains(tabla.toUpper()));
            const QList<DefinicionCampo>& columnas = esquema[tabla.toUpper()];
            int anterior = -1;
            // Every field is checked against every table of the window, so Epigrafes' fields must
            // exist in IGIC, LegalIVA and LegalModulos alike.
            for (const CampoVentana& campo : ventana->campos) {
                SCOPED_TRACE(campo.indice);
                // The search ignores case so that a column differing only in case is found, and
                // the exact comparison below then reports it as spelt differently rather than
                // missing.
                const auto columna =
                    std::ranges::find_if(columnas, [&](const DefinicionCampo& c) {
                        return c.nombre.compare(campo.columna, Qt::CaseInsensitive) == 0;
                    });
                ASSERT_NE(columna, columnas.end()) << campo.columna.toStdString();
                EXPECT_EQ(columna->nombre.toStdString(), campo.columna.toStdString())
                    << "spelt differently";
                EXPECT_EQ(Incompatible(campo, *columna).toStdString(), "")
                    << campo.columna.toStdString();
                // The column's position in its table must rise strictly as the fields go by index,
                // so the fields follow the table's column order; anterior restarts for each table.
                const int posicion = int(columna - columnas.begin());
                EXPECT_GT(posicion, anterior) << campo.columna.toStdString() << " out of order";
                anterior = posicion;
                ++comprobados;
            }
        }
    }
    EXPECT_GT(comprobados, 600);
}

// Every field is well formed: an index of Cmp, a column named once, a five-character code of a
// known letter, and a list (with its rows) exactly when the code is a list's.
TEST(DiccionarioCampos, CamposBienFormados) {
    for (const QString& nombre : VentanasConDiccionario()) {
        SCOPED_TRACE(nombre.toStdString());
        const DiccionarioVentana* ventana = DiccionarioDeVentana(nombre);
        QSet<QString> columnas;
        int anterior = -1;
        for (const CampoVentana& campo : ventana->campos) {
            SCOPED_TRACE(campo.indice);
            // Indices strictly rising means the fields are sorted with no index repeated, all
            // within the range Cmp covers.
            EXPECT_GT(campo.indice, anterior);
            EXPECT_LE(campo.indice, VentanaCampos::kUltimoCampo);
            anterior = campo.indice;
            // Upper-cased, so two fields naming one column in different case count as a duplicate.
            EXPECT_FALSE(columnas.contains(campo.columna.toUpper())) << "column named twice";
            columnas.insert(campo.columna.toUpper());
            // An ASSERT ends the whole test on the first bad length, so front() and the letter
            // checks below never see a short format.
            ASSERT_EQ(campo.formato.size(), 5);
            EXPECT_TRUE(QStringLiteral("AMNnFDSBL").contains(campo.formato.front()));
            const bool esLista = campo.formato.front() == u'L';
            EXPECT_EQ(!campo.lista.isEmpty(), esLista);
            if (esLista) {
                // The row count is half the pieces, rounded down: 4 or 5 pieces give 2, as the
                // SINO lists' filas expect.
                const int pares = int(SepararTexto(ListaValores(campo.lista), u'|').size()) / 2;
                EXPECT_EQ(campo.filas, pares) << "the list shows all its rows";
            }
        }
    }
}

// Per window: the field count, the first and last index, the gaps, and rows letter for letter.
TEST(DiccionarioCampos, Ventanas) {
    struct Fila {
        int indice;
        const char* columna;
        const char* formato;
        const char* lista;
        int filas;
    };
    // The non-gap indices from 0 to ultimo must equal campos. Socios has 29 indices, 0 to 28, less
    // gap 21, giving 28. RegulaModulos has 28 indices less gaps 21, 22 and 26, giving 25.
    struct Caso {
        const char* ventana;
        QStringList tablas;
        BaseVentana base;
        int campos;
        int ultimo;
        QList<int> huecos;
        QList<Fila> filas;
    };
    const QStringList ninguna;
    const Caso casos[] = {
        {"EntradaDatos", {"Contribuyentes"}, BaseVentana::General, 42, 41, {},
         {{0, "Codigo", "A09  ", "", 0}, {20, "Notas", "M20  ", "", 0},
          {21, "IvaTrimestre4", "LA1  ", "IVA4TRI", 2},
          {37, "PagoHipoteca", "LA1  ", "HIPOTECA", 2},
          {38, "Discapacidad", "N02  ", "", 0}, {41, "BancoIBAN", "A04  ", "", 0}}},
        {"CliPro", {"ClientesProveedores"}, BaseVentana::Datos, 66, 65, {},
         {{0, "Nif", "A09  ", "", 0}, {15, "VolumenCompras", "D1102", "", 0},
          {23, "CodigoSituacion", "LA1  ", "SituacionClave", 5},
          {45, "Metalico", "LA2  ", "SINO", 2},
          {65, "ArrendadoGastos4T", "D1102", "", 0}}},
        {"ImportesTrimestrales", ninguna, BaseVentana::Ninguna, 20, 19, {},
         {{0, "Compras1T", "D1102", "", 0}, {19, "Gasto4T", "D1102", "", 0}}},
        {"Conceptos", {"Conceptos"}, BaseVentana::Datos, 120, 119, {},
         {{0, "DescripcionIngreso1", "A15  ", "", 0}, {14, "DescripcionIngreso15", "A15  ", "", 0},
          {15, "RentaIngreso1", "LA2  ", "SINO", 2}, {44, "IVAIngreso15", "LA2  ", "EXENTO", 3},
          {45, "347Ingreso1", "LA2  ", "SINO", 2}, {60, "DescripcionGasto1", "A15  ", "", 0},
          {104, "IVAGasto15", "LA2  ", "EXENTO", 3}, {119, "347Gasto15", "LA2  ", "SINO", 2}}},
        {"Socios", {"Socios"}, BaseVentana::Datos, 28, 28, {21},
         {{19, "PorcentajeParticipacion", "D0202", "", 0}, {20, "PagoHipoteca", "LA2  ", "SINO", 2},
          {22, "BancoOficina", "A04  ", "", 0}, {28, "BancoIBAN", "A04  ", "", 0}}},
        {"Representantes", {"Representantes"}, BaseVentana::Datos, 20, 19, {},
         {{1, "Apellido1", "A20  ", "", 0}, {17, "Clase", "LA2  ", "CLASEREPRE", 4},
          {18, "FechaPoder", "F10  ", "", 0}, {19, "Notaria", "A15  ", "", 0}}},
        {"Perceptores", {"Perceptores190"}, BaseVentana::Datos, 57, 57, {27},
         {{13, "EjercicioDevengo", "n04  ", "", 0}, {20, "AñoNacimiento", "n04  ", "", 0},
          {26, "Gastos", "D1102", "", 0}, {28, "PensionCompensatoria", "D1102", "", 0},
          {31, "HijosMenor3", "N01  ", "", 0}, {54, "ViviendaHabitual", "LA2  ", "SINO", 2},
          {57, "IngresoCuentaIncapacidad", "D1102", "", 0}}},
        {"Epigrafes", {"IGIC", "LegalIVA", "LegalModulos"}, BaseVentana::Legal, 20, 19, {},
         {{2, "Descrip1L", "A23  ", "", 0}, {9, "Precio1", "D0702", "", 0},
          {18, "PorAgraria", "B0105", "", 0}, {19, "PorTrimestre", "D0502", "", 0}}},
        {"ModulosEmpre", {"Modulos Empresariales"}, BaseVentana::Datos, 73, 72, {},
         {{0, "Epigrafe", "A05  ", "", 0}, {39, "DiasTemporada", "N03  ", "", 0},
          {41, "IndicePequeñaDimension", "D0102", "", 0}, {44, "DiasTrimestre1", "N02  ", "", 0},
          {58, "RegimenIVA", "LA1  ", "REGIVA", 6},
          {68, "IndiceEspeciaRegularizado", "D0102", "", 0},
          {69, "IndicePequeñaDimensionRegularizado", "D0102", "", 0},
          {72, "NetoAnterior", "D1102", "", 0}}},
        {"RegulaModulos", ninguna, BaseVentana::Ninguna, 25, 27, {21, 22, 26},
         {{1, "Horasmenos9", "N06  ", "", 0}, {2, "aprendiz", "N06  ", "", 0},
          {20, "RIrregular", "D1102", "", 0}, {24, "IndicePequena", "D0102", "", 0},
          {27, "IndiceInciio", "D0102", "", 0}}},
        {"Agrarias", {"Modulos Agrarios"}, BaseVentana::Datos, 32, 31, {},
         {{6, "IndiceJovenes", "LA2  ", "SINO", 2}, {11, "Tipo2Trimestre1", "D1102", "", 0},
          {31, "NetoAnterior", "D1102", "", 0}}},
        {"IVA", {"Iva"}, BaseVentana::Datos, 86, 85, {},
         {{0, "TipoActividad", "LA1  ", "TIPOACTI", 4}, {7, "Regimen", "LA1  ", "REGIVA", 6},
          {9, "IndiceAgricola", "B0105", "", 0}, {11, "DiasTemporada", "n03  ", "", 0},
          {72, "CuotaOtrosPaises", "D1102", "", 0}, {73, "IndiceAgricola12T", "D0103", "", 0},
          {76, "ActividadPrincipal", "LA2  ", "SINO", 2}, {85, "CuotaDevengada3", "D1102", "", 0}}},
        {"IGIC", {"IGIC"}, BaseVentana::Datos, 74, 73, {},
         {{0, "TipoActividad", "LA1  ", "TIPOACTI", 4}, {71, "Resultado", "D1102", "", 0},
          {72, "CuotaOtrosPaises", "D1102", "", 0},
          {73, "ActividadPrincipal", "LA2  ", "SINO", 2}}},
        {"Directa", {"Actividades Directas"}, BaseVentana::Datos, 57, 56, {},
         {{3, "Domicilio", "A30  ", "", 0}, {7, "Regimen", "LA1  ", "REGIMEN", 2},
          {8, "CoeficienteGastos", "D0202", "", 0}, {53, "RegimenIVA", "LA1  ", "REGIVA", 6},
          {56, "NetoAnterior", "D1102", "", 0}}},
        {"BInversion", {"Bienes Inversion"}, BaseVentana::Datos, 33, 32, {},
         // 22 rows: the list's every pair, "Batea" and "Barco" included (Orden HAP/2430/2015).
         {{1, "TipoInmovilizado", "LA1  ", "TIPOBIEN", 22},
          {9, "TipoAmortizacion", "LA1  ", "TIPOAMOR", 3},
          {11, "PorcentajeAmortizacion", "D0302", "", 0}, {12, "Años", "D0202", "", 0},
          {29, "ImporteSetiembre", "D1102", "", 0}, {32, "ImporteDiciembre", "D1102", "", 0}}},
        {"Regula", ninguna, BaseVentana::Ninguna, 23, 22, {},
         {{0, "Horasmas19", "N06  ", "", 0}, {6, "Cant1", "D0602", "", 0},
          {12, "HorasConvenio", "N05  ", "", 0}, {22, "CuotaOPaises", "D1102", "", 0}}},
        {"RegulaIGIC", ninguna, BaseVentana::Ninguna, 23, 22, {},
         {{0, "Horasmas19", "N06  ", "", 0}, {7, "Dias1", "N03  ", "", 0},
          {22, "CuotaOPaises", "D1102", "", 0}}},
    };
    // Collects the window names in table order for the final comparison with
    // VentanasConDiccionario.
    QStringList nombres;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        nombres.append(QString::fromLatin1(c.ventana));
        const DiccionarioVentana* v = DiccionarioDeVentana(QString::fromLatin1(c.ventana));
        ASSERT_NE(v, nullptr);
        // Joined into one string, so table order and count are compared together.
        EXPECT_EQ(v->tablas.join(u'|').toStdString(), c.tablas.join(u'|').toStdString());
        EXPECT_EQ(v->base, c.base);
        EXPECT_EQ(v->campos.size(), c.campos);
        EXPECT_EQ(v->campos.front().indice, 0);
        EXPECT_EQ(v->campos.back().indice, c.ultimo);
        // Every index up to the last is defined but the gaps.
        for (int i = 0; i <= c.ultimo; ++i)
            EXPECT_EQ(v->campo(i) == nullptr, c.huecos.contains(i)) << i;
        // One past the last index must have no definition, so no field lies beyond ultimo.
        EXPECT_EQ(v->campo(c.ultimo + 1), nullptr);
        for (const Fila& f : c.filas) {
            SCOPED_TRACE(f.indice);
            // Looked up by window name and index rather than through v, so CampoDeVentana is
            // checked as well.
            const CampoVentana* campo = CampoDeVentana(QString::fromLatin1(c.ventana), f.indice);
            ASSERT_NE(campo, nullptr);
            EXPECT_EQ(campo->columna.toStdString(), f.columna);
            EXPECT_EQ(campo->formato.toStdString(), f.formato);
            EXPECT_EQ(campo->lista.toStdString(), f.lista);
            EXPECT_EQ(campo->filas, f.filas);
        }
    }
    // No other window has definitions; the ones that define their fields themselves have none.
    EXPECT_EQ(VentanasConDiccionario().join(u' ').toStdString(), nombres.join(u' ').toStdString());
    // Lookup is by exact name: "iva" is not "IVA", and the empty name has no definitions.
    for (const char* sin : {"ModulosEmpreIndices", "RegulaAgr", "Datos 214", "iva", ""})
        EXPECT_EQ(DiccionarioDeVentana(QString::fromLatin1(sin)), nullptr) << sin;
    EXPECT_EQ(CampoDeVentana(QStringLiteral("RegulaAgr"), 0), nullptr);
}

// The windows that share fields define them alike: IGIC as IVA up to field 72, RegulaIGIC as
// Regula, and ImportesTrimestrales as the quarterly fields 46 to 65 of CliPro.
TEST(DiccionarioCampos, VentanasQueCompartenCampos) {
    // A missing field on either side makes the pair unequal, so a gap in one window alone fails.
    const auto iguales = [](const CampoVentana* a, const CampoVentana* b) {
        return a && b && a->columna == b->columna && a->formato == b->formato &&
               a->lista == b->lista && a->filas == b->filas;
    };
    const QString iva = QStringLiteral("IVA"), igic = QStringLiteral("IGIC");
    // Stops at 72: field 73 is IndiceAgricola12T in IVA but ActividadPrincipal in IGIC.
    for (int i = 0; i <= 72; ++i)
        EXPECT_TRUE(iguales(CampoDeVentana(iva, i), CampoDeVentana(igic, i))) << i;
    for (int i = 0; i <= 22; ++i)
        EXPECT_TRUE(iguales(CampoDeVentana(QStringLiteral("Regula"), i),
                            CampoDeVentana(QStringLiteral("RegulaIGIC"), i)))
            << i;
    // ImportesTrimestrales field i pairs with CliPro field 46 + i. Only the format and the
    // column's last two characters are compared, so Gasto4T at 19 matches ArrendadoGastos4T at 65
    // on "4T".
    for (int i = 0; i < 20; ++i) {
        const CampoVentana* desglose = CampoDeVentana(QStringLiteral("ImportesTrimestrales"), i);
        const CampoVentana* clipro = CampoDeVentana(QStringLiteral("CliPro"), 46 + i);
        ASSERT_TRUE(desglose && clipro) << i;
        EXPECT_EQ(desglose->formato, clipro->formato) << i;
        EXPECT_EQ(desglose->columna.right(2), clipro->columna.right(2)) << i; // the quarter
    }
}

namespace {

// A window of plain text boxes, one per index asked for.
class VentanaFalsa : public QWidget, public VentanaCampos {
public:
    // Creates boxes 0 to ultimo, each parented to this widget, which deletes them with itself. The
    // object name carries the window name, and each test expects DefineCamposMnt to apply that
    // name's definitions unless another name is passed.
    VentanaFalsa(const QString& nombre, int ultimo) {
        setObjectName(nombre);
        for (int i = 0; i <= ultimo; ++i) {
            auto* campo = new QLineEdit(this);
            campo->setMaxLength(77);
            campos_.insert(i, campo);
        }
    }
    // An index with no box yields null through QMap::value.
    QLineEdit* Cmp(int indice) const override { return campos_.value(indice); }
    // The form is the widget itself; the const_cast is needed because the override is const.
    QWidget* formulario() const override { return const_cast<VentanaFalsa*>(this); }

private:
    QMap<int, QLineEdit*> campos_;
};

} // namespace

TEST(DefineCamposMnt, DefineCadaCampoDeLaVentana) {
    // 125 boxes against Conceptos' last field 119 leaves boxes 120 to 125 with no definition.
    VentanaFalsa v(QStringLiteral("Conceptos"), 125);
    DefineCamposMnt(v);
    EXPECT_TRUE(v.property("KeyPreview").toBool());

    struct Caso {
        int indice;
        const char* columna;
        const char* tag; // without the list text
        const char* lista;
        int longitud;
    };
    // Text fields take their width as max length (15 for "A15  ") and a tag of the format plus
    // '@'. List fields keep QLineEdit's 32767. Their tag is the format, four asterisks, the
    // two-digit row count (EXENTO's 3 gives "03") and then the list text.
    const Caso casos[] = {
        {0, "DescripcionIngreso1", "A15  @", nullptr, 15},
        {44, "IVAIngreso15", "LA2  ****03", "EXENTO", 32767},
        {45, "347Ingreso1", "LA2  ****02", "SINO", 32767},
        {119, "347Gasto15", "LA2  ****02", "SINO", 32767},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        QLineEdit* campo = v.Cmp(c.indice);
        EXPECT_EQ(DataField(campo).toStdString(), c.columna);
        const QString lista = c.lista ? ListaValores(QString::fromLatin1(c.lista)) : QString();
        EXPECT_EQ(Tag(campo).toStdString(), c.tag + lista.toStdString());
        EXPECT_EQ(campo->maxLength(), c.longitud);
        // Both the help context and the control index equal the field index.
        EXPECT_EQ(HelpContextID(campo), c.indice);
        EXPECT_EQ(IndiceControl(campo), c.indice);
    }
    // Boxes past the window's fields are left as they were.
    EXPECT_EQ(Tag(v.Cmp(120)), QString());
    EXPECT_EQ(v.Cmp(120)->maxLength(), 77);
}

// Socios gap 21 gets no tag, no data field and keeps the initial 77.
TEST(DefineCamposMnt, HuecosListasYNombres) {
    // A gap keeps no tag, so the engine neither shows nor writes it.
    VentanaFalsa socios(QStringLiteral("Socios"), 28);
    DefineCamposMnt(socios);
    EXPECT_EQ(Tag(socios.Cmp(21)), QString());
    EXPECT_EQ(DataField(socios.Cmp(21)), QString());
    EXPECT_EQ(socios.Cmp(21)->maxLength(), 77);
    EXPECT_EQ(Tag(socios.Cmp(19)), QStringLiteral("D0202@"));
    // Currency max length counts integer digits, the comma and decimals: "D0202" gives 2 + 1 + 2 =
    // 5, and "D1102" at CliPro 15 gives 11 + 1 + 2 = 14.
    EXPECT_EQ(socios.Cmp(19)->maxLength(), 5);

    // The location list opens on a single blank row; the amounts take digits, decimals and comma.
    VentanaFalsa clipro(QStringLiteral("CliPro"), 65);
    DefineCamposMnt(clipro);
    // The row count 05 comes from SituacionClave's five rows.
    EXPECT_TRUE(Tag(clipro.Cmp(23)).startsWith(QStringLiteral("LA1  ****05 |.|Inmueble con ")));
    EXPECT_EQ(clipro.Cmp(15)->maxLength(), 14);

    VentanaFalsa iva(QStringLiteral("IVA"), 85);
    DefineCamposMnt(iva);
    // "D0103" gives 1 + 1 + 3 = 5, and the double "B0105" at 9 gives 1 + 1 + 5 = 7.
    EXPECT_EQ(iva.Cmp(73)->maxLength(), 5);
    EXPECT_EQ(iva.Cmp(9)->maxLength(), 7);
    EXPECT_EQ(iva.Cmp(74)->maxLength(), 10);

    // The definitions of another name on this window; and a name without any: key preview only.
    VentanaFalsa otra(QStringLiteral("RegulaIGIC"), 30);
    // The second argument overrides the object name: a RegulaIGIC box gets RegulaModulos' field
    // 27, IndiceInciio.
    DefineCamposMnt(otra, QStringLiteral("RegulaModulos"));
    EXPECT_EQ(DataField(otra.Cmp(27)), QStringLiteral("IndiceInciio"));
    EXPECT_EQ(Tag(otra.Cmp(0)), QStringLiteral("N06  @"));
    // An integer field's max length is its width, 6 for "N06  ".
    EXPECT_EQ(otra.Cmp(0)->maxLength(), 6);

    VentanaFalsa sin(QStringLiteral("RegulaAgr"), 5);
    // RegulaAgr has no definitions: only KeyPreview is set, and every box keeps no tag and its max
    // length of 77.
    DefineCamposMnt(sin);
    EXPECT_TRUE(sin.property("KeyPreview").toBool());
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(Tag(sin.Cmp(i)), QString()) << i;
        EXPECT_EQ(sin.Cmp(i)->maxLength(), 77) << i;
    }
}
