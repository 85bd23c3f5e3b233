// Model 340's file: the declarant's record from page 1, the work file's lines completed, read
// back field by field against the agency's record designs (NREG-340-2014, used as 2016's).

#include "apoyo/apoyo.h"
#include "forms/import/importar_340.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"
#include "forms/output/imprimir.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/salida_informativa.h"
#include "forms/output/telematico_340.h"
#include "platform/ini/ini.h"
#include "platform/text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace telematico_340 {

// A record read by the design: each level-0 field's text by its description; every numeric
// field holds digits only, or blanks where the entry left it empty, every reserved field blanks,
// and the record is as long as the design.
QMap<QString, QString> LeerRegistro(const QString& registro, const QString& diseno) {
    const QList<CampoOficial> campos = LeerRegistroOficial(diseno);
    EXPECT_EQ(registro.size(), LongitudRegistro(campos)) << diseno.toStdString();
    QMap<QString, QString> r;
    static const QRegularExpression cifras(QStringLiteral("^([0-9]*| *)$"));
    for (const CampoOficial& c : campos) {
        const QString v = registro.mid(c.pos - 1, c.len);
        r.insert(c.descripcion, v);
        if (c.tipo == u"Num") {
            EXPECT_TRUE(cifras.match(v).hasMatch()) << diseno.toStdString() << " " << c.pos;
        }
        if (c.tipo == u"—") {
            EXPECT_EQ(v.trimmed(), QString()) << diseno.toStdString() << " " << c.pos;
        }
    }
    return r;
}

QString Detalle(QChar libro) {
    switch (libro.unicode()) {
    case u'E': return QStringLiteral("340_type2_emitidas.csv");
    case u'R': return QStringLiteral("340_type2_recibidas.csv");
    case u'I': return QStringLiteral("340_type2_inversion.csv");
    default: return QStringLiteral("340_type2_intracomunitarias.csv");
    }
}

class Fichero340 : public Libro303 {
protected:
    Fichero340() {
        FicheroIni = QStringLiteral("VUB.INI");
        EXPECT_TRUE(trabajo.isValid());
    }
    ~Fichero340() override { FicheroIni.clear(); }

    void Cargar(const QString& periodo) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Nif"), QStringLiteral("B87654323"));
        contribuyente.poner(QStringLiteral("Apellido1"), QStringLiteral("Comercial Peñón, S.L."));
        contribuyente.poner(QStringLiteral("Apellido2"), QString());
        contribuyente.poner(QStringLiteral("Nombre"), QString());
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("340"), periodo, contribuyente));
        impreso.contexto.codigo = kCodigo303;
        impreso.campo(1, 0).ValorAlfa = QStringLiteral("B87654323");
        impreso.campo(1, 1).ValorAlfa = QStringLiteral("Comercial Peñón, S.L.");
        impreso.campo(1, 2).ValorAlfa = QStringLiteral("91-555 12 34");
        impreso.campo(1, 3).ValorAlfa = QStringLiteral("Gómez Ruiz, Ana");
        impreso.campo(1, 45).ValorAlfa = periodo;
        impreso.campo(1, 46).ValorAlfa = QStringLiteral("T");
    }

    void Entrada(const QDate& fecha, const char* tipo, double base, double cuota,
                 const char* clase = "+") {
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, "
                           "FechaFactura, ClaseMov, NifClienteProveedor, "
                           "ContadorClienteProveedor, PorcentajeIva1, BaseImponible1, CuotaIva1, "
                           "CuotaIva2, CuotaIva3) VALUES (?, ?, 'G', ?, ?, ?, 'B1234567X', 1, ?, "
                           "?, ?, ?, ?)"),
            {kCodigo303, QString::fromLatin1(tipo), fecha, fecha, QString::fromLatin1(clase),
             Dinero(21), Dinero(base), Dinero(cuota), Dinero(0), Dinero(0)});
    }

    void Importar(const QString& periodo) {
        ImportacionImpreso datos;
        datos.codigoContribuyente = kCodigo303;
        datos.periodo = periodo;
        datos.codigoModelo = QStringLiteral("340");
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.carpetaTrabajo = trabajo.path();
        ImportarDatosResumenes(datos, fuente);
    }

    ResultadoTelematico Grabar(const QString& periodo) {
        PeticionTelematica p;
        p.modelo = QStringLiteral("340");
        p.periodo = periodo;
        p.fichero = QStringLiteral("declaracion.340");
        p.directorio = destino.path();
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &contribuyente;
        e.codigo = kCodigo303;
        e.carpetaTrabajo = trabajo.path() + u'/';
        return Omple340(p, e);
    }

    QStringList Registros() const {
        QFile f(destino.filePath(QStringLiteral("declaracion.340")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray todo = f.readAll();
        EXPECT_TRUE(todo.endsWith("\r\n"));
        QStringList r;
        for (const QByteArray& l : todo.split('\n'))
            if (!l.isEmpty()) r << DecodificarCp1252(l.chopped(1));
        return r;
    }

    QTemporaryDir trabajo, destino;
};

// Period texts: a quarter gives its last month in the declaration's number and "nT" as its
// period; a month gives its two digits in both.
TEST_F(Fichero340, PeriodosDelDeclarante) {
    struct Caso {
        const char* p1;
        const char* p2;
        const char* numero;
        const char* periodo;
    };
    const Caso casos[] = {{"2", "T", "06", "2T"}, {"4", "T", "12", "4T"}, {"1", "1", "11", "11"},
                          {"0", "5", "05", "05"}, {"7", "T", "  ", "7T"}};
    Cargar(QStringLiteral("2"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.p1 + std::string(c.p2));
        impreso.campo(1, 45).ValorAlfa = QString::fromLatin1(c.p1);
        impreso.campo(1, 46).ValorAlfa = QString::fromLatin1(c.p2);
        const QString r = RegistroDeclarante340(impreso, Detalle340());
        EXPECT_EQ(r.mid(114, 2), QString::fromLatin1(c.numero));
        EXPECT_EQ(r.mid(135, 2), QString::fromLatin1(c.periodo));
    }
}

// A quarter imported from the books and written: the declarant's record and the detail records,
// each read back against its design; the totals are the sums of the amounts as the lines write
// them.
TEST_F(Fichero340, TrimestreLeidoContraElDiseno) {
    avisos.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."));
    DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                   "CodigoPais) VALUES (?, 'B1234567X', 'Ñandú Ibérica', 'ES')"),
                    {kCodigo303});
    Entrada(QDate(2016, 4, 4), "I", 1000, 210);
    Entrada(QDate(2016, 5, 5), "I", -100, -21);
    Entrada(QDate(2016, 6, 6), "G", 200.005, 42.001);
    Entrada(QDate(2016, 6, 7), "G", 300, 63, "C");
    Entrada(QDate(2016, 6, 8), "G", 400, 0, "B");
    Cargar(QStringLiteral("2"));
    Importar(QStringLiteral("2"));
    ASSERT_TRUE(Grabar(QStringLiteral("2")).terminado);

    const QStringList r = Registros();
    ASSERT_EQ(r.size(), 6);
    const auto t1 = LeerRegistro(r[0], QStringLiteral("340_type1.csv"));
    EXPECT_EQ(t1[QStringLiteral("TIPO DE REGISTRO")], QStringLiteral("1"));
    EXPECT_EQ(t1[QStringLiteral("MODELO")], QStringLiteral("340"));
    EXPECT_EQ(t1[QStringLiteral("EJERCICIO")], QStringLiteral("2016"));
    EXPECT_EQ(t1[QStringLiteral("N.I.F. DEL DECLARANTE")], QStringLiteral("B87654323"));
    EXPECT_EQ(t1[QStringLiteral("APELLIDOS Y NOMBRE O RAZÓN SOCIAL DEL DECLARANTE")].trimmed(),
              QStringLiteral("COMERCIAL PEÑON, S.L."));
    EXPECT_EQ(t1[QStringLiteral("TIPO DE SOPORTE")], QStringLiteral("T"));
    EXPECT_EQ(t1[QStringLiteral("PERSONA CON QUIEN RELACIONARSE")],
              QStringLiteral("915551234GOMEZ RUIZ ANA").leftJustified(49, u' '));
    EXPECT_EQ(t1[QStringLiteral("NÚMERO IDENTIFICATIVO DE LA DECLARACIÓN")],
              QStringLiteral("3402016060001"));
    EXPECT_EQ(t1[QStringLiteral("NÚMERO IDENTIFICATIVO DE LA DECLARACIÓN ANTERIOR")],
              QString(13, u'0'));
    EXPECT_EQ(t1[QStringLiteral("NÚMERO TOTAL DE REGISTROS")], QStringLiteral("000000005"));
    // Bases 1000 - 100 + 200,01 (200,005 rounded once) + 300 + 400 = 1800,01; quotas 210 - 21 +
    // 42 + 63 + 0 = 294; totals 1210 - 121 + 242,01 + 363 + 400 = 2094,01.
    EXPECT_EQ(t1[QStringLiteral("IMPORTE TOTAL DE LA BASE IMPONIBLE")],
              QStringLiteral(" 00000000000180001"));
    EXPECT_EQ(t1[QStringLiteral("IMPORTE TOTAL DE LA CUOTA DEL IMPUESTO")],
              QStringLiteral(" 00000000000029400"));
    EXPECT_EQ(t1[QStringLiteral("IMPORTE TOTAL DE LAS FACTURAS / OPERACIONES")],
              QStringLiteral(" 00000000000209401"));

    const QString libros = QStringLiteral("EERIU");
    for (int i = 1; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        const auto d = LeerRegistro(r[i], Detalle(libros[i - 1]));
        EXPECT_EQ(r[i].left(17), QStringLiteral("23402016B87654323"));
        EXPECT_EQ(d[QStringLiteral("CLAVE TIPO DE LIBRO")], QString(libros[i - 1]));
        EXPECT_EQ(d[QStringLiteral("N.I.F. DEL DECLARADO")], QStringLiteral("B1234567X"));
        EXPECT_EQ(d[QStringLiteral("APELLIDOS Y NOMBRE, RAZÓN SOCIAL O DENOMINACIÓN DEL DECLARADO")]
                      .trimmed(),
                  QStringLiteral("ÑANDU IBERICA"));
    }
    EXPECT_EQ(r[2].mid(121, 28), QStringLiteral("N0000000010000N0000000002100"));
    EXPECT_EQ(r[3].mid(121, 14), QStringLiteral(" 0000000020001"));
}

// An invoice of three VAT lines, 21 % on 100, 0 % on 50 and 10 % on 30, issued or received, with
// or without the cash criterion, imported and written: a record for each line with a base, each
// with the key of an invoice of several records ("C", or "2" under the cash criterion) and the
// count of the records written; the declarant's count and totals take in all three lines.
TEST_F(Fichero340, FacturaDeVariosTiposUnRegistroPorLinea) {
    struct Caso {
        const char* tipo;
        bool caja;
        QChar libro;
        const char* clave;
    };
    const Caso casos[] = {{"I", false, u'E', "C"}, {"G", false, u'R', "C"}, {"I", true, u'E', "2"},
                          {"G", true, u'R', "2"}};
    DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                   "CodigoPais) VALUES (?, 'B1234567X', 'Uno', 'ES')"),
                    {kCodigo303});
    const char* const tipos[] = {"02100", "00000", "01000"};
    const char* const bases[] = {" 0000000010000", " 0000000005000", " 0000000003000"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.caja ? " caja" : ""));
        // Each case writes a new file: the one before is not there to be replaced.
        QFile::remove(destino.filePath(QStringLiteral("declaracion.340")));
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"), {});
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, FechaFactura, "
                           "ClaseMov, NifClienteProveedor, ContadorClienteProveedor, PorcentajeIva1, "
                           "BaseImponible1, CuotaIva1, PorcentajeIva2, BaseImponible2, CuotaIva2, "
                           "PorcentajeIva3, BaseImponible3, CuotaIva3, ClaveCriterioCaja, "
                           "FechaCobroCriterioCaja, ImporteCriterioCaja) VALUES (?, ?, 'G', ?, ?, '+', "
                           "'B1234567X', 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {kCodigo303, QString::fromLatin1(c.tipo), QDate(2016, 5, 4), QDate(2016, 5, 4), Dinero(21),
             Dinero(100), Dinero(21), Dinero(0), Dinero(50), Dinero(0), Dinero(10), Dinero(30), Dinero(3),
             c.caja ? QStringLiteral("Z") : QString(), c.caja ? QVariant(QDate(2016, 5, 10)) : QVariant(),
             c.caja ? Dinero(204) : Dinero(0)});
        Cargar(QStringLiteral("2"));
        Importar(QStringLiteral("2"));
        avisos.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                         {.titulo = QStringLiteral("Información")});
        ASSERT_TRUE(Grabar(QStringLiteral("2")).terminado);
        const QStringList r = Registros();
        ASSERT_EQ(r.size(), 4);
        const auto t1 = LeerRegistro(r[0], QStringLiteral("340_type1.csv"));
        EXPECT_EQ(t1[QStringLiteral("NÚMERO TOTAL DE REGISTROS")], QStringLiteral("000000003"));
        EXPECT_EQ(t1[QStringLiteral("IMPORTE TOTAL DE LA BASE IMPONIBLE")], QStringLiteral(" 00000000000018000"));
        EXPECT_EQ(t1[QStringLiteral("IMPORTE TOTAL DE LA CUOTA DEL IMPUESTO")],
                  QStringLiteral(" 00000000000002400"));
        EXPECT_EQ(t1[QStringLiteral("IMPORTE TOTAL DE LAS FACTURAS / OPERACIONES")],
                  QStringLiteral(" 00000000000020400"));
        for (int i = 1; i < r.size(); ++i) {
            SCOPED_TRACE(i);
            const auto d = LeerRegistro(r[i], Detalle(c.libro));
            EXPECT_EQ(d[QStringLiteral("CLAVE TIPO DE LIBRO")], QString(c.libro));
            EXPECT_EQ(d[QStringLiteral("CLAVE DE OPERACIÓN")], QString::fromLatin1(c.clave));
            EXPECT_EQ(d[QStringLiteral("NÚMERO DE REGISTROS (DESGLOSE)")], QStringLiteral("03"));
            EXPECT_EQ(d[QStringLiteral("TIPO IMPOSITIVO")], QString::fromLatin1(tipos[i - 1]));
            EXPECT_EQ(d[QStringLiteral("BASE IMPONIBLE")], QString::fromLatin1(bases[i - 1]));
        }
    }
    EXPECT_TRUE(avisos.agotado()) << avisos.textos().join(u'\n').toStdString();
}

// Without an import for this taxpayer and period the user is told to import first, and nothing
// is written; another period's work file does not stand in.
TEST_F(Fichero340, SinImportacionNoSeGraba) {
    Cargar(QStringLiteral("1"));
    Importar(QStringLiteral("1"));
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("Se ha de efectuar una importación de datos antes de imprimir "
                                   "el modelo 340."),
                    {.titulo = QStringLiteral("Información")});
    EXPECT_FALSE(Grabar(QStringLiteral("2")).terminado);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(destino.filePath(QStringLiteral("declaracion.340"))));
}

// An empty work file gives the declarant's record alone; without the declarant's NIF there is no
// file at all.
TEST_F(Fichero340, VacioYSinDeclarante) {
    Cargar(QStringLiteral("3"));
    Importar(QStringLiteral("3"));
    ASSERT_TRUE(Grabar(QStringLiteral("3")).terminado);
    const QStringList r = Registros();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].mid(137, 9), QStringLiteral("000000000"));

    QFile::remove(destino.filePath(QStringLiteral("declaracion.340")));
    impreso.campo(1, 0).ValorAlfa.clear();
    Dialogos::Guion guion;
    guion.responderParte(Dialogos::Respuesta::Aceptar, QStringLiteral("El fichero del modelo 340 está incompleto"));
    EXPECT_FALSE(Grabar(QStringLiteral("3")).terminado);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(destino.filePath(QStringLiteral("declaracion.340"))));
}

// The declarant's telephone is written as its digits, and the number of the declaration it
// completes as the box holds it: a telephone that is no number, or a number pasted negative into
// its box, is named and no file is written.
TEST_F(Fichero340, TelefonoYDeclaracionAnteriorSinSignoNiLetras) {
    struct Caso {
        const char* telefono;
        double anterior;
        const char* complementaria;
        const char* error; // nullptr: written
    };
    const Caso casos[] = {
        {"(91) 555.12.34", 3402016000123, "X", nullptr},
        {"91-555-12-3A", 3402016000123, "X",
         "El teléfono del declarante, «91-555-12-3A», tiene caracteres que no son cifras."},
        {"915551234", -3402016000123, "",
         "La casilla «Número identificativo de la declaración anterior» de la hoja 1 tiene «-3402016000123»: el "
         "diseño de la AEAT sólo admite un número de 13 cifras como máximo, sin signo."},
        {"915551234", 3402016000123, "N",
         "La casilla «Declaración complementaria» de la hoja 1 tiene «N»: se marca con «X» o se deja en blanco."},
    };
    Cargar(QStringLiteral("3"));
    Importar(QStringLiteral("3"));
    const QString fichero = destino.filePath(QStringLiteral("declaracion.340"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.telefono);
        QFile::remove(fichero);
        impreso.campo(1, 2).ValorAlfa = QString::fromLatin1(c.telefono);
        impreso.campo(1, 8).ValorNume = c.anterior;
        impreso.campo(1, 6).ValorAlfa = QString::fromLatin1(c.complementaria);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        c.error ? AvisoFicheroIncompleto("340", c.error)
                                : QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
        EXPECT_EQ(Grabar(QStringLiteral("3")).terminado, !c.error);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(fichero), !c.error);
        if (c.error) continue;
        const QMap<int, QString> t1 = LeerRegistroComprobado(Registros()[0], QStringLiteral("340_type1.csv"), 500);
        EXPECT_EQ(t1[59].left(9), QStringLiteral("915551234"));
        EXPECT_EQ(t1[123], QStringLiteral("3402016000123"));
        EXPECT_EQ(t1[121].left(1), QStringLiteral("C"));
    }
}

// The declarant's NIF and its legal representative's, with their control character, as the
// other informative files check them; a NIF longer than its field is named, never cut to it.
TEST_F(Fichero340, NifDelDeclaranteYDelRepresentante) {
    const struct {
        const char* nif;
        const char* representante;
        const char* error; // nullptr: written
    } casos[] = {
        {"B87654323", "", nullptr},
        {"B87654323", "12345678Z", nullptr},
        {"B8765432Z", "",
         "La casilla «NIF del declarante» (hoja 1) tiene «B8765432Z», y su carácter de control ha de ser «3»."},
        {"B87654323", "12345678A",
         "La casilla «NIF del representante legal» (hoja 1) tiene «12345678A», y su carácter de control ha de ser "
         "«Z»."},
        {"B876543230", "", "El NIF «B876543230» del declarante tiene más de nueve caracteres."},
    };
    Cargar(QStringLiteral("3"));
    Importar(QStringLiteral("3"));
    const QString fichero = destino.filePath(QStringLiteral("declaracion.340"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nif);
        QFile::remove(fichero);
        impreso.campo(1, 0).ValorAlfa = QString::fromLatin1(c.nif);
        impreso.campo(1, 4).ValorAlfa = QString::fromLatin1(c.representante);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        c.error ? AvisoFicheroIncompleto("340", c.error)
                                : QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
        EXPECT_EQ(Grabar(QStringLiteral("3")).terminado, !c.error);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(fichero), !c.error);
        if (c.error) continue;
        const QMap<int, QString> t1 = LeerRegistroComprobado(Registros()[0], QStringLiteral("340_type1.csv"), 500);
        EXPECT_EQ(t1[9], QString::fromLatin1(c.nif));
        EXPECT_EQ(t1[391].trimmed(), QString::fromLatin1(c.representante));
    }
}

// The declarant's marks, the earlier declaration's number and the period as page 1 holds them: a
// mark is a yes only with its "X", one of the two, with the number it needs and no number
// without it; a number is never written otherwise than typed, a period only as a month or a
// quarter. Every refusal of the file comes in one notice, each line naming its box, and no file
// is written.
TEST_F(Fichero340, MarcasNumeroAnteriorYPeriodoComoSeTeclearon) {
    struct Caso {
        const char* complementaria;
        const char* sustitutiva;
        double anterior;
        const char* periodo; // boxes 45 and 46
        const char* escrito; // positions 121 to 137; nullptr: refused with error
        const char* error;
    };
    const Caso casos[] = {
        {"X", "", 3402016030001, "1T", "C 34020160300011T", nullptr},
        {"x", "", 3402016030001, "1T", "C 34020160300011T", nullptr},
        {"", "X", 3402016030001, "2T", " S34020160300012T", nullptr},
        {"", "", 0, "4T", "  00000000000004T", nullptr},
        {"", "", 0, "12", "  000000000000012", nullptr},
        {"", "", 0, "05", "  000000000000005", nullptr},
        // A mark other than "X" is named; what else it would set off is not said again.
        {"N", "", 0, "1T", nullptr,
         "La casilla «Declaración complementaria» de la hoja 1 tiene «N»: se marca con «X» o se deja en blanco."},
        {"N", "", 3402016030001, "1T", nullptr,
         "La casilla «Declaración complementaria» de la hoja 1 tiene «N»: se marca con «X» o se deja en blanco."},
        {"", "S", 3402016030001, "1T", nullptr,
         "La casilla «Declaración sustitutiva» de la hoja 1 tiene «S»: se marca con «X» o se deja en blanco."},
        {"X", "X", 3402016030001, "1T", nullptr,
         "La casilla «Declaración sustitutiva» (hoja 1) está marcada junto a «Declaración complementaria»: el "
         "diseño de la AEAT pide «uno de los dos campos»."},
        {"X", "", 0, "1T", nullptr,
         "La casilla «Declaración complementaria» (hoja 1) está marcada sin el número identificativo de la "
         "declaración anterior, que el diseño de la AEAT pide con «C» o «S»."},
        {"", "X", 0, "1T", nullptr,
         "La casilla «Declaración sustitutiva» (hoja 1) está marcada sin el número identificativo de la "
         "declaración anterior, que el diseño de la AEAT pide con «C» o «S»."},
        {"", "", 3402016030001, "1T", nullptr,
         "La casilla «Número identificativo de la declaración anterior» (hoja 1) tiene «3402016030001» sin "
         "«Declaración complementaria» ni «Declaración sustitutiva»: el diseño de la AEAT lo pide sólo con «C» o "
         "«S»."},
        // A negative number is named as typed, never written positive.
        {"", "", -5, "1T", nullptr,
         "La casilla «Número identificativo de la declaración anterior» de la hoja 1 tiene «-5»: el diseño de la "
         "AEAT sólo admite un número de 13 cifras como máximo, sin signo."},
        {"X", "", 10000000000000, "1T", nullptr,
         "La casilla «Número identificativo de la declaración anterior» de la hoja 1 tiene «10000000000000»: el "
         "diseño de la AEAT sólo admite un número de 13 cifras como máximo, sin signo."},
        // A quarter outside 1 to 4, a month past 12.
        {"", "", 0, "5T", nullptr,
         "La casilla «Período» (hoja 1) tiene «5T»: el diseño de la AEAT sólo admite 01 a 12 (el programa admite "
         "además 1T a 4T para un trimestre, regla suya y no del diseño)."},
        {"", "", 0, "13", nullptr,
         "La casilla «Período» (hoja 1) tiene «13»: el diseño de la AEAT sólo admite 01 a 12 (el programa admite "
         "además 1T a 4T para un trimestre, regla suya y no del diseño)."},
        // Every refusal at once.
        {"N", "X", 0, "0T", nullptr,
         "La casilla «Declaración complementaria» de la hoja 1 tiene «N»: se marca con «X» o se deja en blanco.\n"
         "La casilla «Período» (hoja 1) tiene «0T»: el diseño de la AEAT sólo admite 01 a 12 (el programa admite "
         "además 1T a 4T para un trimestre, regla suya y no del diseño).\n"
         "La casilla «Declaración sustitutiva» (hoja 1) está marcada sin el número identificativo de la "
         "declaración anterior, que el diseño de la AEAT pide con «C» o «S»."},
    };
    Cargar(QStringLiteral("3"));
    Importar(QStringLiteral("3"));
    const QString fichero = destino.filePath(QStringLiteral("declaracion.340"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("«%1» «%2» %3 %4")
                         .arg(QString::fromLatin1(c.complementaria), QString::fromLatin1(c.sustitutiva))
                         .arg(c.anterior, 0, 'f', 0)
                         .arg(QString::fromLatin1(c.periodo))
                         .toStdString());
        QFile::remove(fichero);
        impreso.campo(1, 6).ValorAlfa = QString::fromLatin1(c.complementaria);
        impreso.campo(1, 7).ValorAlfa = QString::fromLatin1(c.sustitutiva);
        impreso.campo(1, 8).ValorNume = c.anterior;
        impreso.campo(1, 45).ValorAlfa = QString::fromLatin1(c.periodo, 1);
        impreso.campo(1, 46).ValorAlfa = QString::fromLatin1(c.periodo + 1, 1);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        c.escrito ? QStringLiteral("El proceso de grabación ha terminado.")
                                  : AvisoFicheroIncompleto("340", c.error),
                        {.titulo = QStringLiteral("Información")});
        EXPECT_EQ(Grabar(QStringLiteral("3")).terminado, c.escrito != nullptr);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QFile::exists(fichero), c.escrito != nullptr);
        if (!c.escrito) continue;
        const QStringList r = Registros();
        EXPECT_EQ(r.size(), 1);
        if (r.isEmpty()) continue;
        LeerRegistroComprobado(r[0], QStringLiteral("340_type1.csv"), 500);
        EXPECT_EQ(r[0].mid(120, 17), QString::fromLatin1(c.escrito));
    }
}

// A person declares: the file names her with blanks only, whatever the form shows; a form
// without telephone writes zeros; the numeric fields of the lines that the entry leaves without
// a value (rates, amounts, the cash-basis amount, the proration) are zeros, and every record is
// read back by the checked reader of the design.
TEST_F(Fichero340, PersonaTelefonoYCamposSinValor) {
    avisos.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."));
    DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                   "CodigoPais) VALUES (?, 'B1234567X', 'Ñandú Ibérica', 'ES')"),
                    {kCodigo303});
    // Entries with only a base (and the kind of identification): no rate, no quota, no
    // cash-basis amount.
    for (const char* clase : {"+", "C", "B"})
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, "
                                       "FechaFactura, ClaseMov, NifClienteProveedor, "
                                       "ContadorClienteProveedor, ClaveNif, BaseImponible1) VALUES (?, 'G', "
                                       "'G', ?, ?, ?, 'B1234567X', 1, '1', ?)"),
                        {kCodigo303, QDate(2016, 5, 5), QDate(2016, 5, 5), QString::fromLatin1(clase), Dinero(100)});
    DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, FechaFactura, "
                                   "ClaseMov, NifClienteProveedor, ContadorClienteProveedor, ClaveNif, "
                                   "BaseImponible1) VALUES (?, 'I', 'G', ?, ?, '+', 'B1234567X', 1, '1', ?)"),
                    {kCodigo303, QDate(2016, 5, 6), QDate(2016, 5, 6), Dinero(100)});
    Cargar(QStringLiteral("2"));
    contribuyente.poner(QStringLiteral("Apellido1"), QStringLiteral("PÉREZ"));
    contribuyente.poner(QStringLiteral("Apellido2"), QStringLiteral("GIL"));
    contribuyente.poner(QStringLiteral("Nombre"), QStringLiteral("ANA"));
    impreso.campo(1, 1).ValorAlfa = QStringLiteral("PÉREZ GIL, ANA");
    impreso.campo(1, 2).ValorAlfa.clear();
    Importar(QStringLiteral("2"));
    ASSERT_TRUE(Grabar(QStringLiteral("2")).terminado);
    const QStringList r = Registros();
    ASSERT_EQ(r.size(), 5);
    const QMap<int, QString> t1 = LeerRegistroComprobado(r[0], QStringLiteral("340_type1.csv"), 500);
    EXPECT_EQ(t1[18], QStringLiteral("PEREZ GIL ANA").leftJustified(40));
    EXPECT_EQ(t1[59].left(9), QStringLiteral("000000000"));
    for (int i = 1; i < r.size(); ++i) {
        SCOPED_TRACE(r[i].toStdString());
        LeerRegistroComprobado(r[i], Detalle(r[i][98]), 500);
        EXPECT_EQ(r[i].mid(116, 5), QStringLiteral("00000")); // no rate
        EXPECT_EQ(r[i].mid(135, 14), QStringLiteral(" 0000000000000")); // no quota
    }
    const QString emitida = r[1];
    ASSERT_EQ(emitida[98], u'E');
    EXPECT_EQ(emitida.mid(452, 13), QString(13, u'0')); // no cash-basis amount
    for (const QString& l : r)
        if (l[98] == u'I') {
            EXPECT_EQ(l.mid(235, 3), QStringLiteral("000")); // no annual proration
            EXPECT_EQ(l.mid(238, 14), QStringLiteral(" 0000000000000"));
        }
}

// The contact telephone is written by its digits, as in every other file; one with more or fewer
// digits than the field's nine, or with a letter, is named with its box and no file is written.
TEST_F(Fichero340, TelefonoPorSusCifras) {
    struct Caso {
        const char* telefono;
        const char* escrito; // nullptr: refused
        const char* error;
    };
    const Caso casos[] = {
        {"91-555 12 34", "915551234", nullptr},
        {"(91) 5551", nullptr, "El teléfono del declarante, «(91) 5551», tiene menos de 9 cifras."},
        {"9155512345", nullptr, "El teléfono del declarante, «9155512345», tiene más de 9 cifras."},
        {"91 555 AB", nullptr, "El teléfono del declarante, «91 555 AB», tiene caracteres que no son cifras."},
    };
    Cargar(QStringLiteral("3"));
    Importar(QStringLiteral("3"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.telefono);
        QFile::remove(destino.filePath(QStringLiteral("declaracion.340")));
        impreso.campo(1, 2).ValorAlfa = QString::fromLatin1(c.telefono);
        Dialogos::Guion guion;
        if (c.escrito)
            guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."));
        else
            guion.responder(Dialogos::Respuesta::Aceptar,
                            QStringLiteral("El fichero del modelo 340 está incompleto: no se han podido rellenar "
                                           "estos campos:\n\n") +
                                QString::fromUtf8(c.error) +
                                QStringLiteral("\n\nNo se ha grabado ningún fichero en el directorio de destino."));
        EXPECT_EQ(Grabar(QStringLiteral("3")).terminado, c.escrito != nullptr);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        const QStringList r = Registros();
        if (!c.escrito) {
            EXPECT_TRUE(r.isEmpty());
            continue;
        }
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].mid(58, 9), QString::fromLatin1(c.escrito));
    }
}

// The whole path: a quarter imported, then written through the output dialog.
TEST_F(Fichero340, PorElDialogoDeSalida) {
    DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                   "CodigoPais) VALUES (?, 'B1234567X', 'Ñandú Ibérica', 'ES')"),
                    {kCodigo303});
    Entrada(QDate(2016, 8, 1), "I", 50, 10.5);
    Cargar(QStringLiteral("3"));
    Importar(QStringLiteral("3"));
    ContextoImprimir contexto;
    contexto.entorno.impreso = &impreso;
    contexto.entorno.contribuyente = &contribuyente;
    contexto.entorno.carpetaTrabajo = trabajo.path() + u'/';
    contexto.situarContribuyente = [](const QString&) { return true; };
    Imprimir ventana(contexto, u'E' + kCodigo303, QStringLiteral("3,340,E,1"), QStringLiteral("False"));
    ventana.show();
    Teclear(ventana.Cmp(1), destino.path());
    Teclear(ventana.Cmp(0), QStringLiteral("tercero.340"));
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."));
    ventana.CmOp(1)->click();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    QFile f(destino.filePath(QStringLiteral("tercero.340")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 3); // two records and the end
    EXPECT_EQ(lineas[0].mid(114, 2), QByteArray("09"));
    EXPECT_EQ(lineas[1].mid(121, 14), QByteArray(" 0000000005000"));
}

} // namespace telematico_340
