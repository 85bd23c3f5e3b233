#include "apoyo/apoyo.h"
#include "apoyo/ficheros_prueba.h"
#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/empaquetado_diseno.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/output/apoyo_salida.h"
#include "forms/output/declaraciones_303.h"
#include "forms/output/lector_303.h"
#include "forms/output/salida_informativa.h"
#include "forms/output/telematico_303.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/text/formato.h"
#include <gtest/gtest.h>

namespace {

// ---- The returns.

struct Declaracion303 {
    const char* nombre;
    const char* periodo;
    const char* ivaMensual;
    const char* ivaTrimestre4;
    QList<Importe303> importes;
    const char* golden;
    const char* periodoFichero;
    const char* tipo;
    QStringList paginas;
    int columnaHistorico; // 0-based
};

const Declaracion303 kDeclaraciones[] = {
    {"trimestre 2, a compensar", "2", "No", "D", kACompensar, "output/303_2T_compensar.LAS", "2T",
     "C", {"<T30301>", "<T30302>", "<T30302>C", "<T30303>"}, 1},
    {"mes 05, a devolver", "05", "Sí", "D", kADevolver, "output/303_05_devolver.LAS", "05", "D",
     {"<T30301>", "<T30303>"}, 1},
};

struct Salida303 : ::testing::Test {
    RegistroMapa contribuyente(const Declaracion303& d) const {
        return Contribuyente303(d.ivaMensual, d.ivaTrimestre4);
    }
    void cargar(ImpresoCargado& impreso, const Declaracion303& d, const RegistroMapa& c) {
        Cargar303(impreso, d.periodo, d.importes, c);
    }
    EntornoTelematico entorno(ImpresoCargado& impreso, const RegistroMapa& c) {
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &c;
        e.codigo = QStringLiteral("00012");
        e.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
        e.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
        QDir().mkpath(e.carpetaTrabajo);
        e.hoy = QDate(2016, 7, 20);
        return e;
    }
    PeticionTelematica peticion(const Declaracion303& d, const QString& directorio) const {
        PeticionTelematica p;
        p.modelo = QStringLiteral("303");
        p.periodo = QString::fromUtf8(d.periodo);
        p.fichero = QStringLiteral("00012.303");
        p.directorio = directorio;
        return p;
    }

    SinErrores sinErrores;
    DirectorioPrueba dir;
};

int ModoFichero(const QString& ruta) {
    struct stat datos {};
    return ::stat(QFile::encodeName(ruta).constData(), &datos) == 0 ? int(datos.st_mode & 0777) : -1;
}

} // namespace

// A quarterly return carried forward and a monthly refund, written whole: the bytes are the golden
// files', every field reads back right against the agency's design, the history keeps the result
// in the quarter's column, and the work and destination files are their owner's only.
TEST_F(Salida303, FicherosDeReferenciaYLecturaContraElDiseno) {
    EspacioTrabajo espacio;
    BaseDatos gen = CrearGeneralHistorico(espacio, dir.ruta(QStringLiteral("GEN16.MDB")));
    for (const Declaracion303& d : kDeclaraciones) {
        SCOPED_TRACE(d.nombre);
        const RegistroMapa c = contribuyente(d);
        ImpresoCargado impreso;
        cargar(impreso, d, c);
        EntornoTelematico e = entorno(impreso, c);
        e.general = gen;
        const QString destino = dir.ruta(QStringLiteral("destino/"));
        QDir().mkpath(destino);
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."));
        const ResultadoTelematico r = PDFImprime303(peticion(d, destino), e);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        ASSERT_TRUE(r.terminado);
        EXPECT_EQ(r.tipoResultado, QString::fromLatin1(d.tipo));

        const QByteArray bytes = LeerBytes(destino + QStringLiteral("00012.303"));
        const QString golden = Fixture(QString::fromLatin1(d.golden));
        if (!QFile::exists(golden)) {
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(bytes);
            ADD_FAILURE() << "fichero de referencia nuevo: " << golden.toStdString();
        }
        EXPECT_EQ(bytes, LeerBytes(golden));
        EXPECT_EQ(LeerBytes(e.carpetaTrabajo + QStringLiteral("303.LAS")), bytes);
        EXPECT_EQ(ModoFichero(destino + QStringLiteral("00012.303")), 0600);
        EXPECT_EQ(ModoFichero(e.carpetaTrabajo + QStringLiteral("303.LAS")), 0600);
        EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("00012.303")});

        // Windows-1252: the Ñ of the surname is one byte.
        EXPECT_EQ(bytes.mid(328 + 18, 9), QByteArray("MU\xD1OZ GIL"));
        EXPECT_FALSE(bytes.contains("\xC3"));
        const Esperado303 esperado{QString::fromLatin1(d.periodoFichero), QString::fromLatin1(d.tipo),
                                   QStringLiteral("12345678Z"), QStringLiteral("MU\u00D1OZ GIL"),
                                   QStringLiteral("ANGEL")};
        EXPECT_EQ(Paginas303(LeerFichero303(bytes, impreso, esperado)), d.paginas);
        EXPECT_DOUBLE_EQ(impreso.campo(4, 10).ValorNume, 100);

        const QList<double> historico = TrimestresHistorico(gen, QStringLiteral("00012"), QStringLiteral("303"));
        ASSERT_EQ(historico.size(), 4);
        EXPECT_DOUBLE_EQ(historico[d.columnaHistorico], impreso.campo(4, 34).ValorNume);
        QDir(destino).removeRecursively();
    }
}

// The kind of result and of payment: a direct debit only on a result to pay with the telematic
// option; a carried-forward amount only while the kind is still "to pay".
TEST(Resultado303, ClaseDeResultadoYDePago) {
    struct Caso {
        double resultado, compensar, devolver;
        bool cuenta, corriente, domicilia;
        int opcion;
        const char* tipo;
        int pago;
    };
    const Caso casos[] = {
        {100, 0, 0, false, false, false, 4, "I", 1},  {100, 0, 0, true, false, false, 4, "I", 2},
        {100, 0, 0, false, true, false, 4, "G", 1},   {100, 0, 0, true, false, true, 4, "U", 3},
        {100, 0, 0, true, false, true, 0, "I", 2},    {0, 0, 0, false, true, false, 4, "N", 0},
        {0, 0, 0, false, false, true, 4, "N", 0},     {-50, 0, 50, false, false, false, 4, "D", 0},
        {-50, 0, 50, false, true, true, 4, "V", 0},   {-50, 50, 0, false, false, false, 4, "C", 0},
        {-50, 50, 0, false, false, true, 4, "C", 0},  {-50, 0, 0, false, false, false, 4, "I", 0},
        {0, 10, 0, false, false, false, 4, "N", 0},   {-50, 10, 50, false, false, false, 4, "D", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.resultado) + " " + c.tipo);
        const ClaseResultado303 r = ClasificarResultado303(c.resultado, c.compensar, c.devolver,
                                                           c.cuenta, c.corriente, c.domicilia, c.opcion);
        EXPECT_EQ(r.tipo, QString::fromLatin1(c.tipo));
        EXPECT_EQ(r.tipoDeclaracion, c.pago);
    }
}

// A destination that cannot be written gives a clear message and leaves no file, whole or
// partial, and nothing is recorded as filed.
TEST_F(Salida303, DestinoNoEscribibleNoDejaFichero) {
    const Declaracion303& d = kDeclaraciones[0];
    const RegistroMapa c = contribuyente(d);
    ImpresoCargado impreso;
    cargar(impreso, d, c);
    EspacioTrabajo espacio;
    BaseDatos gen = CrearGeneralHistorico(espacio, dir.ruta(QStringLiteral("GEN16.MDB")));
    struct Caso {
        const char* nombre;
        bool soloLectura;
    };
    const Caso casos[] = {{"directorio de solo lectura", true}, {"ruta bajo un fichero", false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.soloLectura && ::geteuid() == 0) continue; // root writes anywhere
        QString destino = dir.ruta(QStringLiteral("bloqueado/"));
        QDir().mkpath(destino);
        if (caso.soloLectura) {
            QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else {
            QFile fichero(destino + QStringLiteral("no_es_directorio"));
            ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
            destino = fichero.fileName() + u'/';
        }
        EntornoTelematico e = entorno(impreso, c);
        e.general = gen;
        Dialogos::Guion guion;
        // The reason that follows is the system's own.
        guion.responderParte(Dialogos::Respuesta::Aceptar,
                             QStringLiteral("No se puede grabar el fichero "));
        const ResultadoTelematico r = PDFImprime303(peticion(d, destino), e);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_FALSE(r.terminado);
        EXPECT_FALSE(guion.textos().join(u'\n').contains(QStringLiteral("ha terminado")));
        QFile::setPermissions(dir.ruta(QStringLiteral("bloqueado/")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(QDir(dir.ruta(QStringLiteral("bloqueado/"))).entryList(QDir::Files | QDir::Hidden),
                  caso.soloLectura ? QStringList() : QStringList{QStringLiteral("no_es_directorio")});
        EXPECT_TRUE(TrimestresHistorico(gen, QStringLiteral("00012"), QStringLiteral("303")).isEmpty());
        QDir(dir.ruta(QStringLiteral("bloqueado/"))).removeRecursively();
    }
}

// A field that cannot be filled makes the file incomplete: the user is told which, and nothing
// reaches the destination.
TEST_F(Salida303, FicheroIncompletoNoSeEntrega) {
    const Declaracion303& d = kDeclaraciones[1];
    const RegistroMapa c = contribuyente(d);
    ImpresoCargado impreso;
    cargar(impreso, d, c);
    // A layout whose second line reads a page the form lacks.
    const QString disenos = dir.ruta(QStringLiteral("anyo/"));
    QDir().mkpath(disenos);
    QFile f(disenos + QStringLiteral("303_Pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EmpaquetarDiseno("[Hoja 1]\r\nNif=1,0,0,A003,A,67,,0,0,,,,10,9,\r\n"
                             "Perdida=2,0,0,,N,7,,0,0,,,,87,17,9\r\n") + "\r\n");
    f.close();
    EntornoTelematico e = entorno(impreso, c);
    e.carpetaDisenos = disenos;
    const QString destino = dir.ruta(QStringLiteral("destino/"));
    QDir().mkpath(destino);
    Dialogos::Guion guion;
    // The list of fields that follows is the writer's, checked below.
    guion.responderParte(Dialogos::Respuesta::Aceptar,
                         QStringLiteral("El fichero del modelo 303 está incompleto: no se han "
                                        "podido rellenar estos campos:\n\n"),
                         {.titulo = QStringLiteral("Información"),
                          .estilo = Dialogos::Icono::Exclamacion});
    const ResultadoTelematico r = PDFImprime303(peticion(d, destino), e);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_FALSE(r.terminado);
    // The line that failed named by its page, never by the layout's own name.
    EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("de la hoja 9: ")));
    EXPECT_FALSE(guion.textos().join(u'\n').contains(QStringLiteral("Perdida")));
    EXPECT_TRUE(QDir(destino).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Without a layout nothing is written and the user is told the module is missing.
TEST_F(Salida303, SinDisenoNoSeGraba) {
    const Declaracion303& d = kDeclaraciones[1];
    const RegistroMapa c = contribuyente(d);
    ImpresoCargado impreso;
    cargar(impreso, d, c);
    EntornoTelematico e = entorno(impreso, c);
    e.carpetaDisenos = dir.ruta(QStringLiteral("vacia/"));
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("La AEAT no ha facilitado el módulo de impresión para el "
                                   "ejercicio 2016.\n\nEn la próxima versión se enviará dicho "
                                   "módulo."),
                    {.estilo = Dialogos::Icono::Exclamacion});
    EXPECT_FALSE(PDFImprime303(peticion(d, dir.ruta(QStringLiteral("destino/"))), e).terminado);
    EXPECT_TRUE(guion.agotado());
}

// What is typed is written as typed, or named and nothing written: [65] at 60 % beside the [66]
// computed from it (the form keeps its 60); a rate its row never had, in 2016 or before (Ley
// 37/1992 arts. 90, 91 and 161); a seasonal index its field cannot hold; an "A deducir" of
// 0,004, which is written as zero. Each file is read back field by field through the agency's
// design.
TEST_F(Salida303, LoTecleadoSeEscribeOSeNombra) {
    struct Campo {
        const char* hoja; // the design's page
        const char* descripcion;
        const char* escrito;
    };
    struct Caso {
        const char* nombre;
        QList<Importe303> importes;
        const char* error; // the fields named, in one notice; empty when the file is written
        QList<Campo> campos;
    };
    const Caso casos[] = {
        {"[65] al 60 %", {{4, 10, 60}}, "", {{"03", "Estado [65]", "06000"}}},
        {"[65] al 100,01 %", {{4, 10, 100.01}},
         "La casilla [65] de la hoja 4 tiene 100,01 %, pero el porcentaje atribuible a la Administración del "
         "Estado no pasa de 100,00 %.",
         {}},
        {"fila del 4 % al 200 %", {{1, 7, 100}, {1, 8, 200}, {1, 9, 300}},
         "La casilla [02] de la hoja 1 tiene el tipo 200,00 %, que no es el de su fila en 2016 ni en años "
         "anteriores: 4,00 %.",
         {}},
        {"tipo de un año anterior", {{1, 1, 100}, {1, 2, 18}, {1, 3, 18}}, "",
         {{"01", "Tipo % [08]", "01800"}, {"01", "Cuota [09]", "00000000000001800"}}},
        {"cuota al céntimo", {{1, 1, 33.33}, {1, 2, 21}, {1, 3, 7}}, "",
         {{"01", "Cuota [09]", "00000000000000700"}}},
        {"recargo de un año anterior", {{1, 13, 100}, {1, 14, 1}, {1, 15, 1}}, "",
         {{"01", "Tipo % [20]", "00100"}}},
        {"recargo de otra fila", {{1, 16, 100}, {1, 17, 5.2}, {1, 18, 5.2}},
         "La casilla [17] de la hoja 1 tiene el tipo 5,20 %, que no es el de su fila en 2016 ni en años "
         "anteriores: 0,50 % o 1,75 %.",
         {}},
        {"índice de temporada 15", {{2, 27, 15}},
         "La casilla [Z] de la hoja 2: Desbordamiento: 15,00 no cabe en el campo del diseño de la AEAT, que "
         "admite hasta 9,99",
         {}},
        {"a deducir 0,004", {{4, 16, 0.004}}, "", {{"03", "A deducir [70]", "00000000000000000"}}},
    };
    const Declaracion303& d = kDeclaraciones[1];
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const RegistroMapa c = contribuyente(d);
        ImpresoCargado impreso;
        Cargar303(impreso, d.periodo, d.importes + caso.importes, c);
        EntornoTelematico e = entorno(impreso, c);
        const QString destino = dir.ruta(QStringLiteral("lo_tecleado/"));
        QDir(destino).removeRecursively();
        QDir().mkpath(destino);
        Dialogos::Guion guion;
        const bool grabado = QByteArray(caso.error).isEmpty();
        if (grabado)
            guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                            {.titulo = QStringLiteral("Información")});
        else
            guion.responder(Dialogos::Respuesta::Aceptar, AvisoFicheroIncompleto("303", caso.error),
                            {.titulo = QStringLiteral("Información"), .estilo = Dialogos::Icono::Exclamacion});
        const ResultadoTelematico r = PDFImprime303(peticion(d, destino), e);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(r.terminado, grabado);
        // The form keeps what was typed.
        for (const Importe303& i : caso.importes) EXPECT_EQ(impreso.campo(i.hoja, i.casilla).ValorNume, i.valor);
        if (!grabado || !r.terminado) {
            EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty());
            continue;
        }
        const Esperado303 esperado{QString::fromLatin1(d.periodoFichero), QString::fromLatin1(d.tipo),
                                   QStringLiteral("12345678Z"), QStringLiteral("MU\u00D1OZ GIL"),
                                   QStringLiteral("ANGEL")};
        const QList<Registro303> registros =
            LeerFichero303(LeerBytes(destino + QStringLiteral("00012.303")), impreso, esperado);
        for (const Campo& campo : caso.campos)
            EXPECT_EQ(TextoDelDiseno(registros, QString::fromLatin1(campo.hoja), QString::fromUtf8(campo.descripcion)),
                      QString::fromLatin1(campo.escrito))
                << campo.descripcion;
    }
}

// A rate row's quota is the sum of its entries' quotas, each rounded on its own: it may be off
// the base at the rate by half a cent a line (the import keeps the count in boxes 89 to 94; a row
// typed by hand is one line), and is written without a word. A quota further off is asked about,
// No the default, and answered No writes nothing. A rate of the row's, 2016's or an earlier
// year's, and the 1,75 % on tobacco in a surcharge row (Ley 37/1992 arts. 90, 91 and 161), are
// written; a base the design's field cannot hold is named as every box that does not fit.
TEST_F(Salida303, CuotaApartadaDeLaBaseSePregunta) {
    const QString pregunta = QStringLiteral("\n\n¿Desea grabar el fichero?");
    struct Caso {
        const char* nombre;
        QList<Importe303> importes;
        const char* duda;  // the question's paragraphs; empty: none
        Dialogos::Respuesta respuesta;
        const char* error; // the fields named; empty: none
        bool grabado;
    };
    const Caso casos[] = {
        // Two sales of 15,13 with VAT included: 12,50 + 2,63 each.
        {"dos ventas de 15,13", {{1, 1, 25}, {1, 2, 21}, {1, 3, 5.26}, {1, 89, 2}}, "", {}, "", true},
        // 1.130,06 at 21 % is 237,3126: three lines or more reach 237,30.
        {"237,30 de tres asientos", {{1, 1, 1130.06}, {1, 2, 21}, {1, 3, 237.30}, {1, 89, 3}}, "", {}, "", true},
        {"237,30 de dos asientos", {{1, 1, 1130.06}, {1, 2, 21}, {1, 3, 237.30}, {1, 89, 2}},
         "La casilla [09] de la hoja 1 tiene 237,30, pero la base [07] de 1.130,06 al 21,00 % da una cuota "
         "de 237,31, de la que la suma de las cuotas de sus 2 asientos importados, redondeada cada una, no "
         "se aparta más de medio céntimo por asiento.",
         Dialogos::Respuesta::No, "", false},
        {"treinta tiques de 1 a 30 euros", {{1, 1, 384.32}, {1, 2, 21}, {1, 3, 80.73}, {1, 89, 30}}, "", {}, "",
         true},
        {"cuota escrita a mano, no", {{1, 4, 100}, {1, 5, 10}, {1, 6, 11}},
         "La casilla [06] de la hoja 1 tiene 11,00, pero la base [04] de 100,00 al 10,00 % da una cuota de "
         "10,00.",
         Dialogos::Respuesta::No, "", false},
        {"cuota escrita a mano, sí", {{1, 4, 100}, {1, 5, 10}, {1, 6, 11}},
         "La casilla [06] de la hoja 1 tiene 11,00, pero la base [04] de 100,00 al 10,00 % da una cuota de "
         "10,00.",
         Dialogos::Respuesta::Si, "", true},
        {"cuota de recargo 5,00 de más", {{1, 16, 2000}, {1, 17, 0.5}, {1, 18, 15}, {1, 94, 60}},
         "La casilla [18] de la hoja 1 tiene 15,00, pero la base [16] de 2.000,00 al 0,50 % da una cuota de "
         "10,00, de la que la suma de las cuotas de sus 60 asientos importados, redondeada cada una, no se "
         "aparta más de medio céntimo por asiento.",
         Dialogos::Respuesta::No, "", false},
        {"cuota sin base", {{1, 4, 0}, {1, 5, 10}, {1, 6, 5}},
         "La casilla [06] de la hoja 1 tiene 5,00, pero la base [04] de 0,00 al 10,00 % da una cuota de 0,00.",
         Dialogos::Respuesta::No, "", false},
        {"base sin cuota", {{1, 7, 100}, {1, 8, 4}, {1, 9, 0}, {1, 91, 3}},
         "La casilla [03] de la hoja 1 tiene 0,00, pero la base [01] de 100,00 al 4,00 % da una cuota de "
         "4,00, de la que la suma de las cuotas de sus 3 asientos importados, redondeada cada una, no se "
         "aparta más de medio céntimo por asiento.",
         Dialogos::Respuesta::No, "", false},
        // The 10 % row's tolerance is its own lines' (box 90), not the 21 % row's: twenty lines
        // reach 0,10 off 100,00 at 10 %.
        {"fila del 10 % con sus veinte asientos",
         {{1, 4, 100}, {1, 5, 10}, {1, 6, 10.09}, {1, 90, 20}, {1, 89, 1}}, "", {}, "", true},
        {"fila del 10 % al 7 % de antes de julio de 2010", {{1, 4, 100}, {1, 5, 7}, {1, 6, 7}}, "", {}, "", true},
        {"recargo del tabaco en la fila [16]", {{1, 16, 100}, {1, 17, 1.75}, {1, 18, 1.75}}, "", {}, "", true},
        {"recargo del tabaco en la fila [22]", {{1, 10, 10.01}, {1, 11, 1.75}, {1, 12, 0.18}}, "", {}, "", true},
        {"recargo del tabaco en una fila del IVA", {{1, 1, 100}, {1, 2, 1.75}, {1, 3, 1.75}}, "", {},
         "La casilla [08] de la hoja 1 tiene el tipo 1,75 %, que no es el de su fila en 2016 ni en años "
         "anteriores: 21,00 %, 18,00 % o 16,00 %.",
         false},
        // A refused file asks nothing.
        {"tipo ajeno y cuota apartada", {{1, 7, 100}, {1, 8, 200}, {1, 9, 300}, {1, 4, 100}, {1, 5, 10}, {1, 6, 11}},
         "", {},
         "La casilla [02] de la hoja 1 tiene el tipo 200,00 %, que no es el de su fila en 2016 ni en años "
         "anteriores: 4,00 %.",
         false},
        {"base de 16 cifras", {{1, 1, 1e15}, {1, 2, 21}, {1, 3, 21}}, "", {}, "La casilla [07] de la hoja 1: Desbordamiento", false},
        {"base de 17 cifras", {{1, 4, 12345678901234567.0}, {1, 5, 10}, {1, 6, 10}}, "", {}, "La casilla [04] de la hoja 1: Desbordamiento", false},
    };
    const Declaracion303& d = kDeclaraciones[1];
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const RegistroMapa c = contribuyente(d);
        ImpresoCargado impreso;
        Cargar303(impreso, d.periodo, d.importes + caso.importes, c);
        EntornoTelematico e = entorno(impreso, c);
        const QString destino = dir.ruta(QStringLiteral("apartada/"));
        QDir(destino).removeRecursively();
        QDir().mkpath(destino);
        Dialogos::Guion guion;
        if (!QByteArray(caso.duda).isEmpty())
            guion.responder(caso.respuesta, QString::fromUtf8(caso.duda) + pregunta,
                            {.titulo = QStringLiteral("Información"),
                             .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                                       Dialogos::Defecto::Segundo});
        if (!QByteArray(caso.error).isEmpty())
            guion.responder(Dialogos::Respuesta::Aceptar, AvisoFicheroIncompleto("303", caso.error),
                            {.titulo = QStringLiteral("Información"), .estilo = Dialogos::Icono::Exclamacion});
        if (caso.grabado)
            guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                            {.titulo = QStringLiteral("Información")});
        const ResultadoTelematico r = PDFImprime303(peticion(d, destino), e);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(r.terminado, caso.grabado);
        EXPECT_EQ(QDir(destino).entryList(QDir::Files).size(), caso.grabado ? 1 : 0);
        if (!caso.grabado || !r.terminado) continue;
        // The row as typed, rate and quota.
        const Esperado303 esperado{QString::fromLatin1(d.periodoFichero), QString::fromLatin1(d.tipo),
                                   QStringLiteral("12345678Z"), QStringLiteral("MU\u00D1OZ GIL"),
                                   QStringLiteral("ANGEL")};
        LeerFichero303(LeerBytes(destino + QStringLiteral("00012.303")), impreso, esperado);
    }
}
