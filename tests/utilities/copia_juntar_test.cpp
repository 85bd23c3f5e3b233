/*
 * Tests the restore OpUnir, which brings a backup made by OpSeparar from a folder back into the
 * data directory, using the CopiaPrueba fixture. Each test makes a fresh copy with HacerCopia,
 * then changes the data with Nombrar so that a restore can be seen, and checks the dialog texts
 * recorded by Dialogos::Guion and the files left. A successful restore first moves the existing
 * databases into Seguridad/ under a timestamp suffix. A refusal must leave the data directory and
 * Seguridad/ byte for byte as they were, which Estado captures before and after. Failures are
 * caused by editing the control file, damaging pieces, holding a lock, changing the drive type or
 * the password, or filling a small disk.
 */
#include "utilities/copia_juntar.h"

#include "apoyo/disco_pequeno.h"
#include "copia_prueba.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "utilities/copia_separar.h"
#include "utilities/piezas_copia.h"

namespace {

using Dialogos::Respuesta;

// Appended to each refusal message, so every refusal also tells the user that nothing was
// restored.
const QString kNadaRestaurado = QStringLiteral("\n\nNo se ha restaurado ninguna base de datos.");
// The suffix of the saved databases, which follows from the clock that HacerCopia sets, so the
// restore's timestamp is fixed.
const QString kSelloRestauracion = QStringLiteral("20161109113000");

// Adds helpers that make a fresh copy, take a snapshot of the data directory and rewrite single
// lines of the copy's control file.
class CopiaJuntar : public CopiaPrueba {
protected:
    // A copy of the data directory into the folder, the old one gone.
    void HacerCopia() {
        // Clearing the folder first means no pieces from an earlier case can mix with the new
        // copy.
        QDir(carpeta()).removeRecursively();
        QDir().mkpath(carpeta());
        // The local Guion takes the copy's messages, so the fixture's guion, whose texts the tests
        // compare, holds only those of the restore.
        Dialogos::Guion local;
        ASSERT_TRUE(OpSeparar(datos(), carpeta()));
        // The clock is set after the copy, so the restore stamps the saved databases with
        // kSelloRestauracion.
        reloj.poner(QDateTime(QDate(2016, 11, 9), QTime(11, 30)));
    }
    QString seguridad(const QString& nombre = QString()) const {
        return datos() + QStringLiteral("Seguridad/") + nombre;
    }
    // Every file of the data directory, and of its Seguridad folder, with its bytes.
    QMap<QString, QByteArray> Estado() const {
        QMap<QString, QByteArray> estado;
        for (const QString& f : Ficheros(datos()))
            estado.insert(f, Leer(datos() + f));
        // The saved databases are included, so a refusal that wrote anything into Seguridad/ would
        // show as a change.
        for (const QString& f : Ficheros(seguridad()))
            estado.insert(QStringLiteral("Seguridad/") + f, Leer(seguridad(f)));
        return estado;
    }
    // The control file as copies made before the sums were kept have it.
    void QuitarSumas() const {
        // Lines from index 3 on are the piece lines; keeping only what comes before the first bar
        // drops the sum and keeps the number and name.
        QStringList lineas = LineasControl();
        for (qsizetype i = 3; i < lineas.size(); ++i)
            lineas[i] = lineas[i].section(u'|', 0, 0);
        Grabar(control(),
               (lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }
    // Replaces one line by index: 0 is the source folder, 2 the bases line, and 3 and later the
    // pieces.
    void EditarControl(int linea, const QString& texto) const {
        QStringList lineas = LineasControl();
        lineas[linea] = texto;
        Grabar(control(),
               (lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }
};

} // namespace

// The copy comes back over changed databases; the databases that were there are kept in
// Seguridad/ of the data directory first, and the user is told where.
TEST_F(CopiaJuntar, RestauraLaCopiaYGuardaLasAnteriores) {
    // Enlarged data make the copy run to several pieces, so more than one piece file is read back.
    Agrandar();
    HacerCopia();
    // The row count in the copy, compared after the restore to show that the RUK database came
    // back whole.
    const long filas = FilasRellenoEn(ruk());
    Nombrar(QStringLiteral("EVA"));
    {
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(ruk(), false, false, ConectarConClave());
        // After this delete the RUK database holds 4 rows, which later identifies the saved
        // database as the changed one and not the copy.
        db.execute(QStringLiteral("DELETE FROM Relleno WHERE Numero > 3"));
        db.close();
    }
    // Exactly two dialogs are expected, where the old databases were saved and then the end of the
    // restore; the source folder matches, so no question is asked.
    EXPECT_TRUE(OpUnir(carpeta(), datos()));
    EXPECT_EQ(
        guion.textos(),
        (QStringList{
            QStringLiteral(
                "Las bases de datos que existían en destino antes de\nrestaurar la copia "
                "se han guardado en:\n\n") +
                seguridad() + QStringLiteral("\n\ncon los siguientes nombres:\n\nGEN16.MDB.") +
                kSelloRestauracion + QStringLiteral("\nRUK16.MDB.") + kSelloRestauracion,
            QStringLiteral("El proceso de Restaurar la Copia de Seguridad ha finalizado.")}));
    EXPECT_EQ(guion.mostrados().at(0).titulo, QStringLiteral("Copia de Seguridad"));
    EXPECT_EQ(guion.mostrados().at(1).titulo, QStringLiteral("Restaurar Copia de Seguridad"));
    EXPECT_TRUE(guion.agotado());

    // The name changed after the copy is now found only in the saved GEN database.
    EXPECT_EQ(Nombre(), QStringLiteral("ANA"));
    EXPECT_EQ(FilasRellenoEn(ruk()), filas);
    EXPECT_EQ(NombreEn(seguridad(QStringLiteral("GEN16.MDB.") + kSelloRestauracion)),
              QStringLiteral("EVA"));
    EXPECT_EQ(FilasRellenoEn(seguridad(QStringLiteral("RUK16.MDB.") + kSelloRestauracion)), 4);
    for (const QString& f :
         {general(), ruk(), seguridad(QStringLiteral("GEN16.MDB.") + kSelloRestauracion)}) {
        SCOPED_TRACE(f.toStdString());
        // Restored and saved databases must not be readable by group or others, nor writable by
        // group.
        EXPECT_EQ(QFileInfo(f).permissions() &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
                  0);
    }
    // The Seguridad folder itself must not be readable by group or others either.
    EXPECT_EQ(QFileInfo(seguridad()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Nothing but the databases is left in the data directory.
    EXPECT_EQ(Ficheros(datos()),
              (QStringList{QStringLiteral("GEN16.MDB"), QStringLiteral("RUK16.MDB")}));
}

// A restore that cannot bring every database back brings none: each refusal names what is wrong,
// and the data directory is left exactly as it was, with nothing saved.
TEST_F(CopiaJuntar, RechazosNoTocanNada) {
    // Enlarged data give RUK several pieces, so RUK16.MDB.002 exists for the cases that damage or
    // remove it.
    Agrandar();
    struct Caso {
        const char* nombre;
        std::function<void(Dialogos::Guion&)> preparar;
        std::function<QString()> mensaje; // empty: nothing said after the question
    };
    const QString pieza2 = carpeta() + QStringLiteral("RUK16.MDB.002");
    const auto kOtraPieza = [](const QString& pieza) -> QString {
        return QStringLiteral("El fichero ") + pieza +
               QStringLiteral(" no es el que anota el fichero de control de la copia de "
                              "seguridad: es de otra copia o está dañado.") +
               kNadaRestaurado;
    };
    // Used by the database-in-use case and released after every case, so later cases can open the
    // file again.
    BloqueoFichero otro;
    const Caso casos[] = {
        {"fichero de control dañado",
         [&](Dialogos::Guion&) { Grabar(control(), "\x01\x02 basura"); },
         [&]() -> QString {
             // Garbage has too few lines, so the reader's reason follows the control file's name
             // in the message.
             return QStringLiteral("El fichero de control ") + control() +
                    QStringLiteral(" está dañado: le faltan líneas.") + kNadaRestaurado;
         }},
        {"un nombre con ruta",
         [&](Dialogos::Guion&) { EditarControl(2, QStringLiteral("01../GEN16.MDB")); },
         [&]() -> QString {
             return QStringLiteral("El fichero de control ") + control() +
                    QStringLiteral(
                        " está dañado: «../GEN16.MDB» no es una base de datos de este programa.") +
                    kNadaRestaurado;
         }},
        {"una pieza con ruta",
         [&](Dialogos::Guion&) { EditarControl(3, QStringLiteral("01=../../GEN16.MDB.001")); },
         [&]() -> QString {
             return QStringLiteral("El fichero de control ") + control() +
                    QStringLiteral(
                        " está dañado: «../../GEN16.MDB.001» no es la pieza GEN16.MDB.001.") +
                    kNadaRestaurado;
         }},
        {"falta una pieza", [&](Dialogos::Guion&) { QFile::remove(pieza2); },
         [&]() -> QString {
             return QStringLiteral("No existe el fichero ") + pieza2 + kNadaRestaurado;
         }},
        {"una pieza corta", [&](Dialogos::Guion&) { Grabar(pieza2, Leer(pieza2).chopped(1)); },
         [&]() -> QString {
             return QStringLiteral("El fichero ") + pieza2 +
                    QStringLiteral(" de la copia de seguridad está incompleto.") + kNadaRestaurado;
         }},
        {"la última pieza más larga que una pieza entera",
         [&](Dialogos::Guion&) {
             // The control has three header lines and one line per piece, with GEN in a single
             // piece, so size minus 4 is the number of RUK pieces, which is the number of the last
             // one.
             const QString ultima =
                 carpeta() +
                 PiezasCopia::NombrePieza(QStringLiteral("RUK16.MDB"), LineasControl().size() - 4);
             // Growing the last piece by more than a whole piece is reported as incomplete, just
             // like a short piece.
             Grabar(ultima,
                    Leer(ultima) +
                        QByteArray(PiezasCopia::TamanoCompleto() + PiezasCopia::kBloque, '\0'));
         },
         [&]() -> QString {
             return QStringLiteral("El fichero ") + carpeta() +
                    PiezasCopia::NombrePieza(QStringLiteral("RUK16.MDB"),
                                             LineasControl().size() - 4) +
                    QStringLiteral(" de la copia de seguridad está incompleto.") + kNadaRestaurado;
         }},
        {"una pieza dañada",
         [&](Dialogos::Guion&) {
             QByteArray bytes = Leer(pieza2);
             // Overwriting the start keeps the size but changes the bytes the recorded sum covers,
             // so the piece no longer matches its sum.
             bytes.replace(0, 300000, QByteArray(300000, '\xff'));
             Grabar(pieza2, bytes);
         },
         [&]() -> QString { return kOtraPieza(pieza2); }},
        {"una pieza de otra copia del mismo tamaño",
         [&](Dialogos::Guion&) {
             QByteArray bytes = Leer(pieza2);
             // Flipping one bit keeps the size, so only the sum can tell this piece from the right
             // one.
             bytes[1000] = static_cast<char>(bytes[1000] ^ 1);
             Grabar(pieza2, bytes);
         },
         [&]() -> QString { return kOtraPieza(pieza2); }},
        {"una pieza dañada en una copia hecha sin sumas",
         [&](Dialogos::Guion&) {
             // Without sums the damage is found only when the rebuilt database is checked, so the
             // message names the database rather than the piece.
             QuitarSumas();
             QByteArray bytes = Leer(pieza2);
             bytes.replace(0, 300000, QByteArray(300000, '\xff'));
             Grabar(pieza2, bytes);
         },
         [&]() -> QString {
             return QStringLiteral("La copia de la base de datos RUK16.MDB de ") + carpeta() +
                    QStringLiteral(" está dañada.") + kNadaRestaurado;
         }},
        {"sumas en unas piezas y no en otras",
         [&](Dialogos::Guion&) {
             // Dropping the sum from one piece line mixes lines with and without sums, which the
             // reader refuses.
             EditarControl(4, LineasControl().at(4).section(u'|', 0, 0));
         },
         [&]() -> QString {
             return QStringLiteral("El fichero de control ") + control() +
                    QStringLiteral(" está dañado: no todas las piezas llevan la suma de su "
                                   "contenido.") +
                    kNadaRestaurado;
         }},
        {"otra clave",
         [&](Dialogos::Guion&) {
             // A different password in the installation's settings; the refusal names GEN16.MDB.
             instalacion.grabarIni(QStringLiteral("ClaveBD"), QStringLiteral("otra"));
         },
         [&]() -> QString {
             return QStringLiteral("La copia de la base de datos GEN16.MDB de ") + carpeta() +
                    QStringLiteral(
                        " no se abre con la clave de las bases de datos de esta instalación.") +
                    kNadaRestaurado;
         }},
        {"una base en uso",
         [&](Dialogos::Guion& g) {
             // Holding the lock makes the restore ask whether to retry, and the scripted Cancel
             // ends it.
             ASSERT_TRUE(otro.tomar(ruk(), false));
             g.responder(Respuesta::Cancelar,
                         QStringLiteral("Fichero ") + ruk() +
                    QStringLiteral("\n\nEn estos momentos este fichero fichero está siendo "
                                   "\nutilizado por otro usuario."),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::ReintentarCancelar + Dialogos::Icono::Informacion});
         },
         [&]() -> QString {
             return QStringLiteral("La base de datos ") + ruk() +
                    QStringLiteral(" está siendo utilizada por otro usuario.") + kNadaRestaurado;
         }},
        {"de otra carpeta de datos, no continuar",
         [&](Dialogos::Guion& g) {
             // A different source folder prompts a question; answering No ends the restore with
             // nothing more said, so mensaje is null and only one text is recorded.
             EditarControl(0, QStringLiteral("/otros/datos/"));
             g.responder(Respuesta::No,
                         QStringLiteral("Se intentan restaurar los datos en una partición "
                                        "diferente de la que se hizo la copia.\n\nLa copia de "
                                        "los datos era de  /otros/datos/\n\ny se intenta "
                                        "restaurar en  ") +
                             datos() + QStringLiteral("\n\n¿Continuar?"),
                         {.titulo = QStringLiteral("Información"),
                          .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
         },
         nullptr},
        {"sin copia en el origen", [&](Dialogos::Guion&) { QFile::remove(control()); },
         []() -> QString {
             return QStringLiteral("En la partición origen no se encuentra la copia de seguridad.");
         }},
        {"origen de red", [&](Dialogos::Guion&) { tipoUnidad = Unidades::Red; },
         []() -> QString {
             return QStringLiteral(
                 "La partición origen ha de ser una unidad propia de este equipo.\nNo se "
                 "permiten unidades compartidas, ni de red, ni unidades\nde CD ó DVD.");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh copy for each case, because the previous case may have damaged the copy or its
        // control file.
        HacerCopia();
        Nombrar(QStringLiteral("EVA"));
        const QMap<QString, QByteArray> antes = Estado();
        {
            Dialogos::Guion local;
            c.preparar(local);
            EXPECT_FALSE(OpUnir(carpeta(), datos()));
            if (c.mensaje) {
                ASSERT_FALSE(local.textos().isEmpty());
                EXPECT_EQ(local.textos().last(), c.mensaje());
            } else {
                EXPECT_EQ(local.textos().size(), 1);
            }
            EXPECT_TRUE(local.agotado());
        }
        // Shared state that preparar changed is put back before the comparison: the lock, the
        // drive type and the password.
        otro.soltar();
        tipoUnidad = Unidades::Fija;
        instalacion.grabarIni(QStringLiteral("ClaveBD"), QString());
        // Byte-for-byte equality over the data directory and Seguridad/: no database replaced and
        // nothing saved.
        EXPECT_TRUE(Estado() == antes);
        EXPECT_EQ(Nombre(), QStringLiteral("EVA"));
    }
}

// A copy whose database is another one of the family under its name (the data file as the
// general database, the general one as the data file, the legal tables) opens with the password
// and is whole, but the program could not start on it: it is named and nothing is replaced.
TEST_F(CopiaJuntar, OtraBaseConSuNombreNoSeRestaura) {
    struct Caso {
        const char* nombre;
        QString fichero;   // the database replaced in the data directory before the copy
        QString impostora; // what it holds in the copy
        QString mensaje;
    };
    const QString legal = instalacion.anyo() + QStringLiteral("_LEGAL16.MDB");
    const Caso casos[] = {
        {"el libro como base general", general(), ruk(),
         QStringLiteral(" no es la base de datos GEN16.MDB: le falta la tabla 'Contribuyentes'.")},
        {"las tablas legales como base general", general(), legal,
         QStringLiteral(" no es la base de datos GEN16.MDB: le falta la tabla 'Contribuyentes'.")},
        {"la base general como libro", ruk(), general(),
         QStringLiteral(" no es la base de datos RUK16.MDB: le falta la tabla 'Socios'.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray propia = Leer(c.fichero);
        // The impostor sits in the data directory only while the copy is made, and the real
        // database is put back after, so only the copy holds the wrong database.
        Grabar(c.fichero, Leer(c.impostora));
        HacerCopia();
        Grabar(c.fichero, propia);
        Nombrar(QStringLiteral("EVA"));
        const QMap<QString, QByteArray> antes = Estado();
        Dialogos::Guion local;
        EXPECT_FALSE(OpUnir(carpeta(), datos()));
        ASSERT_FALSE(local.textos().isEmpty());
        // The message names the table whose absence shows the database is not the one its name
        // says.
        EXPECT_EQ(local.textos().last(),
                  QStringLiteral("La copia de la base de datos ") + QFileInfo(c.fichero).fileName() +
                      QStringLiteral(" de ") + carpeta() + c.mensaje + kNadaRestaurado);
        EXPECT_TRUE(Estado() == antes);
        EXPECT_EQ(Nombre(), QStringLiteral("EVA"));
    }
}

// When a database cannot be put in place after another one was, the one already replaced is put
// back from its saved copy: all or none.
TEST_F(CopiaJuntar, FalloAlReemplazarDeshaceLoHecho) {
    HacerCopia();
    Nombrar(QStringLiteral("EVA"));
    const QByteArray general = Leer(this->general());
    AvisosCopia avisos;
    // avisos.paso is called with the name of each step; after reemplazada a folder takes the RUK
    // path, so the next replacement fails.
    avisos.paso = [&](const QString& paso) {
        // Once the general database is replaced, the data file's name is taken by a folder.
        if (paso == QStringLiteral("reemplazada") && !QFileInfo(ruk()).isDir()) {
            QFile::remove(ruk());
            QDir().mkpath(ruk() + QStringLiteral("/dentro"));
        }
    };
    EXPECT_FALSE(OpUnir(carpeta(), datos(), avisos));
    EXPECT_EQ(guion.textos().last(),
              QStringLiteral("No se ha podido grabar el fichero ") + ruk() +
                  QStringLiteral(".\n\nYa existe una carpeta con ese nombre.") + kNadaRestaurado);
    // The general database, already replaced by then, must be back to its earlier bytes.
    EXPECT_TRUE(Leer(this->general()) == general);
    EXPECT_EQ(Nombre(), QStringLiteral("EVA"));
}

// From a removable medium, a piece of another diskette is asked for; Cancel ends without a word
// and without replacing anything. Without the control file, the first diskette is asked for.
TEST_F(CopiaJuntar, DisquetesQueFaltan) {
    Agrandar();
    HacerCopia();
    // The copy as if made diskette by diskette, the second not in the drive.
    EditarControl(4, QStringLiteral("02=") + LineasControl().at(4).mid(3));
    const QByteArray pieza = Leer(carpeta() + QStringLiteral("RUK16.MDB.001"));
    QFile::remove(carpeta() + QStringLiteral("RUK16.MDB.001"));
    // Only on a removable medium does the restore ask for diskettes instead of refusing at once.
    tipoUnidad = Unidades::Extraible;
    const QMap<QString, QByteArray> antes = Estado();
    {
        Dialogos::Guion local;
        // Aceptar makes it look again, the piece is still missing so it says so and asks again,
        // and Cancel then ends it.
        local.responder(Respuesta::Aceptar,
                        QStringLiteral("Inserte el disquete 2 en la unidad ") + carpeta());
        local.responder(Respuesta::Cancelar,
                        QStringLiteral("Inserte el disquete 2 en la unidad ") + carpeta());
        EXPECT_FALSE(OpUnir(carpeta(), datos()));
        EXPECT_EQ(local.textos(),
                  (QStringList{QStringLiteral("Inserte el disquete 2 en la unidad ") + carpeta(),
                               QStringLiteral("No existe el fichero ") + carpeta() +
                                   QStringLiteral("RUK16.MDB.001 en el disquete 2"),
                               QStringLiteral("Inserte el disquete 2 en la unidad ") + carpeta()}));
        EXPECT_TRUE(local.agotado());
    }
    EXPECT_TRUE(Estado() == antes);

    // Without the control file, the restore asks for the first diskette instead.
    QFile::remove(control());
    Dialogos::Guion local;
    local.responder(Respuesta::Aceptar,
                    QStringLiteral("Inserte el disquete 1 en la unidad ") + carpeta());
    local.responder(Respuesta::Cancelar,
                    QStringLiteral("Inserte el disquete 1 en la unidad ") + carpeta());
    EXPECT_FALSE(OpUnir(carpeta(), datos()));
    EXPECT_EQ(local.textos(),
              (QStringList{QStringLiteral("Inserte el disquete 1 en la unidad ") + carpeta(),
                           QStringLiteral("En este disquete no se encuentra el fichero de control "
                                          "\npara restaurar las copias de seguridad."),
                           QStringLiteral("Inserte el disquete 1 en la unidad ") + carpeta()}));
    EXPECT_TRUE(Estado() == antes);
    Grabar(carpeta() + QStringLiteral("RUK16.MDB.001"), pieza);
}

// A full data disk stops the restore with the file it could not write; nothing is replaced, and
// with room again the same copy comes back.
TEST_F(CopiaJuntar, DiscoLlenoNoReemplazaNada) {
    DiscoPequeno disco(4096);
    // The test is skipped where a small disk cannot be made.
    SALTAR_SIN_DISCO_PEQUENO(disco);
    for (const QString& f : {QStringLiteral("GEN16.MDB"), QStringLiteral("RUK16.MDB")})
        ASSERT_TRUE(QFile::copy(datos() + f, disco.ruta(f)));
    // PathDatos points at the small disk, so both the copy and the restore use it as the data
    // directory.
    PathDatos = disco.ruta();
    Dialogos::Guion local;
    ASSERT_TRUE(OpSeparar(disco.ruta(), carpeta()));
    // Filling the disk leaves no room for what the restore writes.
    disco.llenar();
    const QByteArray antes = Leer(disco.ruta(QStringLiteral("GEN16.MDB")));
    EXPECT_FALSE(OpUnir(carpeta(), disco.ruta()));
    EXPECT_EQ(local.textos().last(),
              QStringLiteral("No se ha podido grabar el fichero ") +
                  disco.ruta(QStringLiteral("GEN16.MDB")) +
                  QStringLiteral(".\n\nNo hay espacio suficiente en el disco.") + kNadaRestaurado);
    QStringList ficheros = Ficheros(disco.ruta());
    // The .relleno file is left out of the comparison; the check is that the restore left no files
    // of its own.
    ficheros.removeAll(QStringLiteral(".relleno"));
    EXPECT_EQ(ficheros, (QStringList{QStringLiteral("GEN16.MDB"), QStringLiteral("RUK16.MDB")}));
    EXPECT_TRUE(Leer(disco.ruta(QStringLiteral("GEN16.MDB"))) == antes);
    // With room again, the same copy restores.
    disco.vaciar();
    EXPECT_TRUE(OpUnir(carpeta(), disco.ruta()));
    EXPECT_EQ(local.textos().last(),
              QStringLiteral("El proceso de Restaurar la Copia de Seguridad ha finalizado."));
}
