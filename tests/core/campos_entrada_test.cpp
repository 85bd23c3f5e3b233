#include "core/campos_entrada.h"
#include "platform/error_sistema.h"

#include "platform/ui/dialogos_guion.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

const QChar kNada; // a dropped character

} // namespace

// Which typed characters each format letter takes, and what the decimal entry does to the text.
TEST(FiltrarTeclaCampo, PorLetraDeFormato) {
    struct Caso {
        const char* formato;
        QChar tecla;
        const char* texto;
        int cursor;
        QChar caracter;       // what goes in at the caret
        const char* resultado; // the text the filter leaves
        int cursorFinal;
    };
    const Caso casos[] = {
        // Integers: digits, Backspace and Esc only.
        {"N06  ", u'7', "12", 2, u'7', "12", 2},
        {"N06  ", u'a', "12", 2, kNada, "12", 2},
        {"N06  ", u'-', "12", 2, kNada, "12", 2},
        {"N06  ", u',', "12", 2, kNada, "12", 2},
        {"n04  ", u'.', "12", 2, kNada, "12", 2},
        {"n04  ", Caracter::Retroceso, "12", 2, Caracter::Retroceso, "12", 2},
        {"N06  ", Caracter::Escape, "12", 2, Caracter::Escape, "12", 2},
        // Amounts: one comma, "." typed as ",", "-" toggles the sign in front.
        {"D1102", u'5', "12", 2, u'5', "12", 2},
        {"D1102", u'.', "", 0, kNada, "0,00", 2},
        {"D0900", u',', "", 0, kNada, "0,", 2},
        {"D1102", u'.', "12", 1, u',', "12", 1},
        {"D1102", u',', "12,5", 0, kNada, "12,5", 3},
        {"D1102", u'-', "12,5", 2, kNada, "-12,5", 3},
        {"D1102", u'-', "-12,5", 3, kNada, "12,5", 2},
        {"D1102", u'-', "-12,5", 0, kNada, "12,5", 0},
        {"D1102", u'-', "", 0, kNada, "", 0},
        {"D1102", u'x', "12", 2, kNada, "12", 2},
        // Lists take nothing typed, not even Backspace.
        {"LA2  ", u'S', "", 0, kNada, "", 0},
        {"LA2  ", Caracter::Retroceso, "Sí", 2, kNada, "Sí", 2},
        // Every other letter takes anything.
        {"S1102", u'x', "", 0, u'x', "", 0},
        {"B0105", u'-', "1", 1, u'-', "1", 1},
        {"A15  ", u'.', "", 0, u'.', "", 0},
        {"F10  ", u'/', "15", 2, u'/', "15", 2},
        {"M20  ", u'ñ', "", 0, u'ñ', "", 0},
        {"X12  ", u'x', "", 0, u'x', "", 0},
        {"", u'x', "", 0, u'x', "", 0},
        // Enter never types, whatever the letter.
        {"A15  ", Caracter::Intro, "ab", 2, kNada, "ab", 2},
        {"S1102", Caracter::Intro, "1", 1, kNada, "1", 1},
        {"N06  ", Caracter::Intro, "1", 1, kNada, "1", 1},
        {"D1102", Caracter::Intro, "1", 1, kNada, "1", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 '%2' on '%3'")
                         .arg(QString::fromUtf8(c.formato), QString(c.tecla),
                              QString::fromUtf8(c.texto))
                         .toStdString());
        const Tecleo r = FiltrarTeclaCampo(c.tecla, {QString::fromUtf8(c.texto), c.cursor},
                                           QString::fromUtf8(c.formato));
        EXPECT_EQ(r.caracter, c.caracter);
        EXPECT_EQ(r.campo.texto, QString::fromUtf8(c.resultado));
        EXPECT_EQ(r.campo.cursor, c.cursorFinal);
    }
}

// The official forms' boxes: a comma only after something and only once.
// A typed number is refused rather than cut: no number at all, or more decimals than the field
// keeps; zeros after the last decimal change nothing, and other formats take any text.
TEST(FalloNumeroCampo, SeRechazaAntesQueCortar) {
    struct Caso {
        const char* formato;
        const char* texto;
        const char* fallo;
    };
    const Caso casos[] = {
        {"D1302", "", ""},
        {"D1302", "400", ""},
        {"D1302", "1.234,56", ""},
        {"D1302", "-12,5", ""},
        {"D1302", "0,00400", "Este campo admite 2 decimales."},
        {"D1302", "0,004", "Este campo admite 2 decimales."},
        {"D0202", "12,500", ""},
        {"D1302", "0,0012,5", "El valor tecleado no es un número."},
        {"D1302", "-", "El valor tecleado no es un número."},
        {"N09", "12", ""},
        {"N09", "12,5", "Este campo no admite decimales."},
        {"n02", "abc", "El valor tecleado no es un número."},
        {"A15", "0,004", ""},
        {"F05", "3002", ""},
        {"", "x", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.formato) + " " + c.texto);
        EXPECT_EQ(FalloNumeroCampo(QString::fromLatin1(c.formato), QString::fromLatin1(c.texto)),
                  QString::fromUtf8(c.fallo));
    }
}

TEST(FiltrarDecimal, UnaComaNuncaPrimero) {
    struct Caso {
        const char* texto;
        QChar tecla;
        QChar caracter;
    };
    const Caso casos[] = {
        {"12", u'3', u'3'},    {"12", u'.', u','},  {"12", u',', u','},
        {"", u',', kNada},     {"1,5", u',', kNada}, {"1,5", u'.', kNada},
        {"12", u'-', kNada},   {"12", u'e', kNada}, {"12", Caracter::Retroceso, Caracter::Retroceso},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(FiltrarDecimal(QString::fromUtf8(c.texto), c.tecla), c.caracter);
    }
}

TEST(ValorInicial, NumeroAlPrincipio) {
    struct Caso {
        const char* texto;
        double valor;
    };
    const Caso casos[] = {{"11", 11}, {"02", 2}, {" 1 5", 15}, {"12ab", 12}, {"1.5.3", 1.5},
                          {"1,5", 1}, {"-5", 0},  {"", 0},      {"  ", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_DOUBLE_EQ(ValorInicial(QString::fromUtf8(c.texto)), c.valor);
    }
}

TEST(CerosSegunTag, DecimalesDelFormato) {
    EXPECT_EQ(CerosSegunTag(QStringLiteral("D1102")), QStringLiteral("00"));
    EXPECT_EQ(CerosSegunTag(QStringLiteral("B0105")), QStringLiteral("00000"));
    EXPECT_EQ(CerosSegunTag(QStringLiteral("D0900")), QString());
    EXPECT_EQ(CerosSegunTag(QStringLiteral("A15  ")), QString());
    EXPECT_EQ(CerosSegunTag(QStringLiteral("D")), QString());
}

TEST(ValidarNif, LetraDeControl) {
    struct Caso {
        const char* nif;
        const char* resultado;
        Dialogos::Respuesta respuesta; // Aceptar: no question expected
    };
    using R = Dialogos::Respuesta;
    const Caso casos[] = {
        {"12345678", "12345678Z", R::Aceptar},     // the letter appended
        {" 12345678z ", "12345678Z", R::Aceptar},  // the right letter, in any case
        {"12345678A", "12345678Z", R::Si},         // a wrong letter, corrected
        {"12345678A", "12345678A", R::No},         // ... or kept
        {"1234567890", "12345678Z", R::Aceptar},   // too long: cut to the number and its letter
        {"00000023", "00000023T", R::Aceptar},
        {"x1234567l", "X1234567L", R::Aceptar},    // NIE: no check
        {"b12345678", "B12345678", R::Aceptar},    // company: no check
        {"1234567", "1234567", R::Aceptar},
        {"", "", R::Aceptar},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nif);
        Dialogos::Guion guion;
        if (c.respuesta != R::Aceptar)
            guion.responder(c.respuesta, QStringLiteral("El dígito de control  'A'  de este Dni es "
                                                        "erróneo, el correcto es  'Z'. ¿Desea cambiarlo?"));
        QString nif = QString::fromUtf8(c.nif);
        EXPECT_EQ(ValidarNif(nif), QString::fromUtf8(c.resultado));
        EXPECT_EQ(nif, QString::fromUtf8(c.resultado));
        EXPECT_TRUE(guion.agotado());
        EXPECT_EQ(guion.mostrados().size(), c.respuesta == R::Aceptar ? 0 : 1);
        if (!guion.mostrados().isEmpty()) {
            EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
            EXPECT_EQ(guion.mostrados()[0].estilo,
                      Dialogos::Botones::SiNo + Dialogos::Icono::Informacion);
        }
    }
}

// A No to the letter of a box's NIF holds while the box shows that NIF: asked again once the box
// has shown anything else (the next record, a new one) and the same NIF is typed into it.
TEST(ValidarNif, UnNoValeMientrasLaCajaMuestraEseNif) {
    struct Paso {
        const char* antes; // what the box shows before the NIF is typed; nullptr: left as it is
        bool pregunta;
    };
    const Paso pasos[] = {
        {"", true},
        {nullptr, false},    // the same text checked again: answered already
        {"", true},          // a new record, the same NIF typed into it
        {"B1", true},        // the next record, then the same NIF
        {"12345678A", false}, // the same NIF shown again in between is no other text
    };
    QLineEdit campo;
    for (int i = 0; i < int(std::size(pasos)); ++i) {
        SCOPED_TRACE(i);
        if (pasos[i].antes) {
            campo.setText(QString::fromLatin1(pasos[i].antes));
            campo.setText(QStringLiteral("12345678A"));
        }
        Dialogos::Guion guion;
        if (pasos[i].pregunta)
            guion.responder(Dialogos::Respuesta::No,
                            QStringLiteral("El dígito de control  'A'  de este Dni es erróneo, el "
                                           "correcto es  'Z'. ¿Desea cambiarlo?"),
                            {.titulo = QStringLiteral("Información")});
        EXPECT_EQ(ValidarNif(&campo), QStringLiteral("12345678A"));
        EXPECT_EQ(campo.text(), QStringLiteral("12345678A"));
        EXPECT_TRUE(guion.agotado());
        EXPECT_EQ(guion.mostrados().size(), pasos[i].pregunta ? 1 : 0);
    }
}

// The letter of every number from its remainder; a negative number has none and is refused.
TEST(LetraNif, RestoEntreVeintitres) {
    const struct {
        qint64 numero;
        char letra;
    } casos[] = {{0, 'T'},        {22, 'E'},       {23, 'T'},
                 {12345678, 'Z'}, {99999999, 'R'}, {INT64_MAX, 'W'}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(LetraNif(c.numero), QChar(c.letra));
    }
    for (const qint64 numero : {qint64(-1), qint64(-23), qint64(-12345678), qint64(INT64_MIN)}) {
        SCOPED_TRACE(numero);
        try {
            LetraNif(numero);
            ADD_FAILURE() << "no error";
        } catch (const ErrorSistema& e) {
            EXPECT_EQ(e.numero(), 5);
        }
    }
}

TEST(PosicionEnLista, SinMayusculasNiBlancos) {
    QListWidget lista;
    lista.addItems({QStringLiteral("Peña"), QStringLiteral(" Olivar "), QStringLiteral("pena")});
    EXPECT_EQ(PosicionEnLista(&lista, QStringLiteral("PEÑA")), 0);
    EXPECT_EQ(PosicionEnLista(&lista, QStringLiteral("olivar")), 1);
    EXPECT_EQ(PosicionEnLista(&lista, QStringLiteral(" Pena")), 2);
    EXPECT_EQ(PosicionEnLista(&lista, QStringLiteral("Oliva")), -1);
}

TEST(SaltoAutomatico, CamposCalculados) {
    struct Caso {
        const char* ventana;
        int indice;
        bool saltado;
    };
    const Caso casos[] = {
        {"Directa", 16, false},      {"Directa", 17, true},      {"Directa", 28, true},
        {"Directa", 29, false},      {"Directa", 52, true},      {"ModulosEmpre", 40, true},
        {"ModulosEmpre", 41, false}, {"IVA", 31, true},          {"IVA", 57, false},
        {"IGIC", 31, false},         {"BInversion", 4, true},    {"BInversion", 5, false},
        {"BInversion", 21, true},    {"LimitesRenum", 8, true},  {"LimitesActDir", 3, false},
        {"LimitesSupProv", 1, false}, {"directa", 17, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.ventana)).arg(c.indice).toStdString());
        EXPECT_EQ(CampoSaltado(QString::fromUtf8(c.ventana), c.indice), c.saltado);
    }
}

// A box's own key handling takes Tab for Enter and Shift+Tab (Backtab, or Tab with Shift) for
// Up; with Ctrl or Alt, and any other key, nothing changes.
TEST(TeclaDelTabulador, TabComoIntroYMayusculasTabComoArriba) {
    struct Caso {
        const char* nombre;
        int tecla;
        Qt::KeyboardModifiers estado;
        int tomada;
    };
    const Caso casos[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, Qt::Key_Return},
        {"Mayúsculas+Tab", Qt::Key_Backtab, Qt::ShiftModifier, Qt::Key_Up},
        {"Tab con Mayúsculas", Qt::Key_Tab, Qt::ShiftModifier, Qt::Key_Up},
        {"Backtab solo", Qt::Key_Backtab, Qt::NoModifier, Qt::Key_Up},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, Qt::Key_Tab},
        {"Alt+Tab", Qt::Key_Tab, Qt::AltModifier, Qt::Key_Tab},
        {"Ctrl+Mayúsculas+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
         Qt::Key_Backtab},
        {"Intro", Qt::Key_Return, Qt::NoModifier, Qt::Key_Return},
        {"Abajo", Qt::Key_Down, Qt::NoModifier, Qt::Key_Down},
        {"letra", Qt::Key_A, Qt::NoModifier, Qt::Key_A},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(TeclaDelTabulador(c.tecla, c.estado), c.tomada);
    }
}
