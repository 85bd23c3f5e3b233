#include "utilities/copia_separar.h"

#include "core/copia_seguridad.h"

#include "apoyo/disco_pequeno.h"
#include "copia_prueba.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/sistema/fichero_entero.h"
#include "utilities/piezas_copia.h"

#include <QTemporaryDir>

namespace {

using Dialogos::Respuesta;

const QString kFinCopia = QStringLiteral("El proceso de Copia de Seguridad ha finalizado.");

class CopiaSeparar : public CopiaPrueba {
protected:
    // The control file's lines without the pieces' sums.
    QStringList LineasSinSumas() const {
        QStringList lineas = LineasControl();
        for (QString& linea : lineas)
            linea = linea.section(u'|', 0, 0);
        return lineas;
    }
    // The pieces of RUK16.MDB a copy of it makes now.
    int PiezasRuk() const {
        return static_cast<int>(PiezasCopia::Tamanos(QFileInfo(ruk()).size()).size());
    }
    // The database the pieces in the folder make, joined into a file of its own.
    QString Unida(const QString& fichero, int piezas) const {
        QByteArray bytes;
        for (int i = 1; i <= piezas; ++i)
            bytes += Leer(carpeta() + PiezasCopia::NombrePieza(fichero, i));
        const QString ruta = instalacion.dir.ruta(QStringLiteral("unida-") + fichero);
        Grabar(ruta, bytes);
        return ruta;
    }
};

} // namespace

// A copy to a folder: each database copied whole and checked, cut into its pieces, and the control
// file that says so; nothing asked, and every file private to its owner.
TEST_F(CopiaSeparar, CopiaEnUnaCarpeta) {
    Agrandar();
    const int piezas = PiezasRuk();
    ASSERT_GE(piezas, 3);
    EXPECT_TRUE(OpSeparar(datos(), carpeta()));
    EXPECT_EQ(guion.textos(), QStringList{kFinCopia});
    EXPECT_EQ(guion.mostrados().first().titulo, QStringLiteral("Información"));
    EXPECT_TRUE(guion.agotado());

    QStringList esperadas{datos(),
                          QStringLiteral("mi\u00e9rcoles, 9 de noviembre de 2016 a las 10:05:09"),
                          QStringLiteral("01GEN16.MDB|%1RUK16.MDB").arg(piezas, 2, 10, QChar(u'0')),
                          QStringLiteral("01=GEN16.MDB.001")};
    for (int i = 1; i <= piezas; ++i)
        esperadas << QStringLiteral("01=RUK16.MDB.%1").arg(i, 3, 10, QChar(u'0'));
    // Each piece with the SHA-256 of its bytes.
    QStringList lineas = QString::fromLatin1(Leer(control())).split(QStringLiteral("\r\n"));
    for (qsizetype i = 3; i + 1 < lineas.size(); ++i) {
        const QString nombre = lineas[i].mid(3).section(u'|', 0, 0);
        EXPECT_EQ(lineas[i].section(u'|', 1),
                  QString::fromLatin1(SumaSha256(carpeta() + nombre).toHex()));
        lineas[i] = lineas[i].section(u'|', 0, 0);
    }
    EXPECT_EQ(lineas, esperadas + QStringList{QString()});
    QStringList ficheros{QStringLiteral("GEN16.MDB.001"), QStringLiteral("RUKSeg.Vub")};
    for (int i = 1; i <= piezas; ++i)
        ficheros << PiezasCopia::NombrePieza(QStringLiteral("RUK16.MDB"), i);
    ficheros.sort();
    EXPECT_EQ(Ficheros(carpeta()), ficheros);
    for (const QString& f : ficheros) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(QFileInfo(carpeta() + f).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                  0);
    }
    // Every piece but the last a full one, and the pieces joined are the databases.
    EXPECT_EQ(QFileInfo(carpeta() + QStringLiteral("RUK16.MDB.001")).size(),
              PiezasCopia::TamanoCompleto());
    const QString rukUnida = Unida(QStringLiteral("RUK16.MDB"), piezas);
    EXPECT_TRUE(Integra(rukUnida));
    EXPECT_EQ(FilasRellenoEn(rukUnida), FilasRellenoEn(ruk()));
    EXPECT_EQ(NombreEn(Unida(QStringLiteral("GEN16.MDB"), 1)), QStringLiteral("ANA"));
    // Nothing of the work is left behind.
    EXPECT_TRUE(QDir(instalacion.dir.ruta(QStringLiteral("run/vub/")))
                    .entryList({QStringLiteral("copia-*")}, QDir::Dirs)
                    .isEmpty());
}

// A database this start made anew, after its file was lost, replaces the copy already in the
// folder only when the user says so: No keeps that copy, which may be the only one with the data.
TEST_F(CopiaSeparar, BaseNuevaNoSustituyeLaCopiaSinPreguntar) {
    ASSERT_TRUE(OpSeparar(datos(), carpeta()));
    const QByteArray anterior = Leer(control());
    AnotarBaseSembrada(ruk());
    const QString pregunta =
        QStringLiteral("La base de datos RUK16.MDB se ha creado de nuevo, sin sus datos, al "
                       "arrancar el programa, y en la carpeta ") +
        QDir::toNativeSeparators(carpeta()) +
        QStringLiteral(" ya hay una copia de seguridad que puede ser la única con ellos.\n\n"
                       "¿Desea sustituir esa copia por la de la base de datos nueva?");
    const Dialogos::Guion::Caja caja{
        .titulo = QStringLiteral("Información"),
        .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Exclamacion + Dialogos::Defecto::Segundo};
    guion.responder(Dialogos::Respuesta::No, pregunta, caja);
    EXPECT_FALSE(OpSeparar(datos(), carpeta()));
    EXPECT_TRUE(Leer(control()) == anterior);

    guion.responder(Dialogos::Respuesta::Si, pregunta, caja);
    EXPECT_TRUE(OpSeparar(datos(), carpeta()));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A copy goes only to a removable or fixed drive of this machine that can be written.
TEST_F(CopiaSeparar, DestinosRechazados) {
    const QString rechazo =
        QStringLiteral("La partición Destino ha de ser una unidad propia de este "
                       "equipo.\nNo se permiten unidades compartidas, ni de red, "
                       "ni unidades\nde CD ó DVD.");
    struct Caso {
        const char* nombre;
        int tipo;
        bool soloLectura;
        bool vacio;
    };
    const Caso casos[] = {
        {"red", Unidades::Red, false, false},
        {"CD o DVD", Unidades::Otra, false, false},
        {"fija de solo lectura", Unidades::Fija, true, false},
        {"extraíble de solo lectura", Unidades::Extraible, true, false},
        {"sin destino", Unidades::Fija, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tipoUnidad = c.tipo;
        soloLectura = c.soloLectura;
        Dialogos::Guion local;
        EXPECT_FALSE(OpSeparar(datos(), c.vacio ? QString() : carpeta()));
        // No destination chosen yet: what to do, not a foreign drive.
        EXPECT_EQ(local.textos(), QStringList{c.vacio ? kAvisoSinDestino : rechazo});
        EXPECT_TRUE(Ficheros(carpeta()).isEmpty());
    }
    QFile::remove(general());
    tipoUnidad = Unidades::Fija;
    soloLectura = false;
    Dialogos::Guion local;
    EXPECT_FALSE(OpSeparar(datos(), carpeta()));
    EXPECT_EQ(local.textos(), QStringList{QStringLiteral(
                                  "La partición Origen de los datos es incorrecta o no existen "
                                  "las\nbases de datos para realizar Copias de Seguridad.")});
}

// A database in use or damaged is left out of the copy, out of line 3, and named at the end.
TEST_F(CopiaSeparar, BaseEnUsoODanadaSeOmite) {
    {
        // Another program of the family has RUK16.MDB open; the user does not wait for it.
        BloqueoFichero otro;
        ASSERT_TRUE(otro.tomar(ruk(), false));
        Dialogos::Guion local;
        local.responder(Respuesta::Cancelar,
                        QStringLiteral("Fichero ") + ruk() +
                    QStringLiteral("\n\nEn estos momentos este fichero fichero está siendo "
                                   "\nutilizado por otro usuario."),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::ReintentarCancelar + Dialogos::Icono::Informacion});
        EXPECT_TRUE(OpSeparar(datos(), carpeta()));
        EXPECT_EQ(local.textos().last(),
                  kFinCopia +
                      QStringLiteral("\n\nNo se ha copiado la base de "
                                     "datos ") +
                      ruk() + QStringLiteral(": está siendo utilizada por otro usuario."));
        EXPECT_TRUE(local.agotado());
        EXPECT_EQ(LineasSinSumas().mid(2),
                  (QStringList{QStringLiteral("01GEN16.MDB"), QStringLiteral("01=GEN16.MDB.001")}));
    }
    const QString danada =
        ruk() + QStringLiteral(": está dañada o no se abre con la clave de las bases de datos.");
    {
        // A data file that opens but whose pages are not whole: its copy does not pass the check.
        Agrandar(1000);
        QByteArray bytes = Leer(ruk());
        bytes.replace(bytes.size() / 2, 200000, QByteArray(200000, '\xff'));
        Grabar(ruk(), bytes);
        Dialogos::Guion local;
        EXPECT_TRUE(OpSeparar(datos(), carpeta()));
        EXPECT_EQ(local.textos(),
                  QStringList{kFinCopia + QStringLiteral("\n\nNo se ha copiado la base de datos ") +
                              danada});
    }
    // A damaged data file: its header overwritten.
    QByteArray bytes = Leer(ruk());
    bytes.replace(0, 100, QByteArray(100, 'x'));
    Grabar(ruk(), bytes);
    {
        Dialogos::Guion local;
        EXPECT_TRUE(OpSeparar(datos(), carpeta()));
        EXPECT_EQ(local.textos(),
                  QStringList{kFinCopia + QStringLiteral("\n\nNo se ha copiado la base de datos ") +
                              danada});
        EXPECT_EQ(LineasSinSumas().mid(2),
                  (QStringList{QStringLiteral("01GEN16.MDB"), QStringLiteral("01=GEN16.MDB.001")}));
    }
    // Neither database can be copied: no copy, and the same names.
    Grabar(general(), bytes);
    QFile::remove(control());
    Dialogos::Guion local;
    EXPECT_FALSE(OpSeparar(datos(), carpeta()));
    EXPECT_EQ(
        local.textos(),
        QStringList{
            QStringLiteral(
                "No se ha hecho la copia de seguridad.\n\nNo se ha copiado la base de datos ") +
            general() +
            QStringLiteral(": está dañada o no se abre con la clave de las bases de datos.") +
            QStringLiteral("\n\nNo se ha copiado la base de datos ") + ruk() +
            QStringLiteral(": está dañada o no se abre con la clave de las bases de datos.")});
    EXPECT_FALSE(QFile::exists(control()));
}

// A removable medium without room for the whole copy takes it diskette by diskette, one piece
// on each and the control file on the first; a diskette without room is asked for again, and
// Cancel ends at once, with what was copied left where it is.
TEST_F(CopiaSeparar, MedioExtraibleSinSitioPorDisquetes) {
    Agrandar();
    const int piezas = PiezasRuk();
    tipoUnidad = Unidades::Extraible;
    // Room for one piece, not for the copy; the first diskette offered is full.
    QList<double> libres{1500000, 1000, 1500000};
    espacioLibre = [&libres](const QString&) {
        return libres.size() > 1 ? libres.takeFirst() : libres.first();
    };
    const QString unidad = carpeta();
    QStringList esperados{
        QStringLiteral("Prepare %1 disquetes vacios para guardar las copias.").arg(piezas + 1),
        QStringLiteral("Inserte el disquete 1 en la unidad ") + unidad,
        QStringLiteral("Falta espacio en el disquete para hacer la Copia de Seguridad."),
        QStringLiteral("Inserte el disquete 1 en la unidad ") + unidad};
    {
        Dialogos::Guion local;
        local.responder(Respuesta::Aceptar, esperados[0]);
        local.responder(Respuesta::Aceptar, esperados[1]);
        local.responder(Respuesta::Aceptar, esperados[3]);
        local.responder(Respuesta::Cancelar,
                        QStringLiteral("Inserte el disquete 2 en la unidad ") + unidad);
        EXPECT_FALSE(OpSeparar(datos(), carpeta()));
        EXPECT_EQ(local.textos(),
                  esperados +
                      QStringList{QStringLiteral("Inserte el disquete 2 en la unidad ") + unidad});
        EXPECT_TRUE(local.agotado());
        EXPECT_EQ(Ficheros(carpeta()),
                  (QStringList{QStringLiteral("GEN16.MDB.001"), QStringLiteral("RUKSeg.Vub")}));
    }
    // The whole run: the control file numbers each piece's diskette.
    Dialogos::Guion local;
    local.responder(Respuesta::Aceptar, esperados[0]);
    for (int n = 1; n <= piezas + 1; ++n)
        local.responder(Respuesta::Aceptar,
                        QStringLiteral("Inserte el disquete %1 en la unidad ").arg(n) + unidad);
    EXPECT_TRUE(OpSeparar(datos(), carpeta()));
    EXPECT_TRUE(local.agotado());
    EXPECT_EQ(local.textos().last(), kFinCopia);
    // Over the diskette with the first copy's control file, the other set of names.
    QStringList lineas{QStringLiteral("01=GEN16.MDB.B.001")};
    for (int i = 1; i <= piezas; ++i)
        lineas << QStringLiteral("%1=RUK16.MDB.B.%2")
                      .arg(i + 1, 2, 10, QChar(u'0'))
                      .arg(i, 3, 10, QChar(u'0'));
    EXPECT_EQ(LineasSinSumas().mid(3), lineas);

    // With room for it all the medium takes the copy like a folder, without questions.
    espacioLibre = [](const QString&) { return 1e9; };
    Dialogos::Guion sinPreguntas;
    EXPECT_TRUE(OpSeparar(datos(), carpeta()));
    EXPECT_EQ(sinPreguntas.textos(), QStringList{kFinCopia});
    EXPECT_EQ(LineasControl().mid(3).filter(QStringLiteral("01=")).size(), piezas + 1);
}

// A full disk stops the copy with the file it could not write, and the copy that was there before
// is left whole: not one of its files replaced.
TEST_F(CopiaSeparar, DiscoLlenoConservaLaCopiaAnterior) {
    DiscoPequeno disco(2048);
    SALTAR_SIN_DISCO_PEQUENO(disco);
    ASSERT_TRUE(OpSeparar(datos(), disco.ruta()));
    QMap<QString, QByteArray> anterior;
    for (const QString& f : Ficheros(disco.ruta()))
        anterior.insert(f, Leer(disco.ruta(f)));
    Agrandar();
    Dialogos::Guion local;
    EXPECT_FALSE(OpSeparar(datos(), disco.ruta()));
    ASSERT_EQ(local.textos().size(), 1);
    EXPECT_TRUE(
        local.textos().first().startsWith(QStringLiteral("No se ha podido grabar el fichero ") +
                                          disco.ruta() + QStringLiteral("RUK16.MDB.B.00")));
    EXPECT_TRUE(local.textos().first().endsWith(
        QStringLiteral(".\n\nNo hay espacio suficiente en el disco.")));
    QMap<QString, QByteArray> ahora;
    for (const QString& f : Ficheros(disco.ruta()))
        ahora.insert(f, Leer(disco.ruta(f)));
    EXPECT_TRUE(ahora == anterior);
}
