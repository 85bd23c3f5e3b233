#include "core/campos_entrada.h"

#include "core/capa_campo.h"
#include "core/filtro_campo.h"
#include "core/propiedades_control.h"
#include "core/rutinas_gen.h"
#include "platform/error_sistema.h"
#include "platform/text/formato.h"
#include "platform/text/texto_telematico.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/teclas_adelantadas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

constexpr Qt::KeyboardModifiers kModificadores =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool EsDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

struct Salto {
    const char16_t* ventana;
    int desde;
    int hasta;
};

// Computed fields: totals and yields that the window fills itself.
constexpr Salto kSaltos[] = {
    {u"Directa", 17, 28},      {u"Directa", 33, 36},      {u"Directa", 41, 44},
    {u"Directa", 49, 52},      {u"ModulosEmpre", 13, 34}, {u"ModulosEmpre", 40, 40},
    {u"ModulosEmpre", 48, 55}, {u"IVA", 31, 56},          {u"Agrarias", 11, 22},
    {u"Agrarias", 27, 30},     {u"BInversion", 4, 4},     {u"BInversion", 10, 10},
    {u"BInversion", 12, 12},   {u"BInversion", 15, 18},   {u"BInversion", 21, 32},
    {u"LimitesMov", 6, 9},     {u"LimitesRenum", 7, 8},   {u"LimitesActDir", 1, 2},
};

} // namespace

double ValorInicial(QStringView texto) {
    QString numero;
    bool punto = false;
    for (const QChar c : texto) {
        if (c == u' ' || c == u'\t')
            continue;
        if (EsDigito(c)) {
            numero += c;
        } else if (c == u'.' && !punto) {
            numero += c;
            punto = true;
        } else {
            break;
        }
    }
    return numero.toDouble();
}

QString CerosSegunTag(const QString& formato) {
    return QString(static_cast<int>(ValorInicial(QStringView(formato).mid(3, 2))), u'0');
}

QString FalloNumeroCampo(const QString& formato, const QString& texto) {
    if (!EsFormatoNumerico(formato))
        return QString();
    return FalloCampo(formato, texto);
}

bool RechazarNumero(QLineEdit* campo) {
    return RechazarCampo(campo);
}

QChar TeclaNumerica(QChar tecla) {
    if (tecla == Caracter::Retroceso || tecla == Caracter::Escape || EsDigito(tecla))
        return tecla;
    return QChar();
}

Tecleo TeclaDecimal(QChar tecla, const TextoCampo& campo, const QString& formato) {
    if (tecla == Caracter::Retroceso || tecla == Caracter::Escape || EsDigito(tecla))
        return {tecla, campo};
    TextoCampo r = campo;
    if (tecla == u',' || tecla == u'.') {
        const qsizetype coma = r.texto.indexOf(u',');
        if (coma >= 0) {
            r.cursor = static_cast<int>(coma) + 1;
            return {QChar(), r};
        }
        if (r.texto.isEmpty()) {
            r.texto = u"0," + CerosSegunTag(formato);
            r.cursor = 2;
            return {QChar(), r};
        }
        return {QChar(u','), r};
    }
    if (tecla == u'-') {
        const qsizetype menos = r.texto.indexOf(u'-');
        if (menos >= 0) {
            r.texto.remove(menos, 1);
            if (r.cursor > 0)
                --r.cursor;
        } else if (!r.texto.isEmpty()) {
            r.texto.prepend(u'-');
            ++r.cursor;
        }
        return {QChar(), r};
    }
    return {QChar(), r};
}

QChar FiltrarDecimal(const QString& texto, QChar tecla) {
    if (tecla == Caracter::Retroceso || tecla == Caracter::Escape || EsDigito(tecla))
        return tecla;
    if (tecla == u',' || tecla == u'.')
        return !texto.isEmpty() && !texto.contains(u',') ? QChar(u',') : QChar();
    return QChar();
}

Tecleo FiltrarTeclaCampo(QChar tecla, const TextoCampo& campo, const QString& formato) {
    Tecleo r{tecla, campo};
    const QChar letra = formato.isEmpty() ? QChar() : formato.front();
    if (letra == u'N' || letra == u'n')
        r.caracter = TeclaNumerica(tecla);
    else if (letra == u'D')
        r = TeclaDecimal(tecla, campo, formato);
    else if (letra == u'L')
        r.caracter = QChar();
    if (r.caracter == Caracter::Intro)
        r.caracter = QChar();
    return r;
}

void FiltrarTeclaCampo(QLineEdit* campo, QChar& tecla, const QString& formato) {
    if (!campo)
        return;
    const TextoCampo antes{campo->text(), campo->cursorPosition()};
    const Tecleo r = FiltrarTeclaCampo(tecla, antes, formato.isEmpty() ? Tag(campo) : formato);
    if (r.campo.texto != antes.texto)
        campo->setText(r.campo.texto);
    if (r.campo != antes)
        campo->setCursorPosition(r.campo.cursor);
    tecla = r.caracter;
}

void MoverFoco(bool adelante, QWidget* desde) {
    QWidget* foco = QApplication::focusWidget();
    if (desde && (!foco || foco->window() != desde->window())) {
        // A question's box asked from the field has the focus still, and its window gets it back
        // only once the box has gone: the move starts from the field, in the field's window.
        if (desde->window()->focusWidget() != desde)
            desde->setFocus(Qt::OtherFocusReason);
        foco = desde;
    }
    QWidget* ventana = foco ? foco->window() : QApplication::activeWindow();
    if (!ventana)
        return;
    QKeyEvent tab(QEvent::KeyPress, adelante ? Qt::Key_Tab : Qt::Key_Backtab,
                  adelante ? Qt::NoModifier : Qt::ShiftModifier);
    TeclasAdelantadas::EnviarPropiaAhora(ventana, &tab);
}

void TeclasNavegacion(int& tecla, Qt::KeyboardModifiers estado, QWidget* desde) {
    if (estado & kModificadores)
        return;
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        MoverFoco(true, desde);
        tecla = 0;
        break;
    case Qt::Key_Up:
        MoverFoco(false, desde);
        tecla = 0;
        break;
    case Qt::Key_F1:
        MostrarAyuda();
        break;
    default:
        break;
    }
}

int TeclaDelTabulador(int tecla, Qt::KeyboardModifiers estado) {
    if (estado & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return tecla;
    if (tecla == Qt::Key_Backtab || (tecla == Qt::Key_Tab && (estado & Qt::ShiftModifier)))
        return Qt::Key_Up;
    if (tecla == Qt::Key_Tab)
        return Qt::Key_Return;
    return tecla;
}

void EnviarTecla(QWidget* ventana, int tecla, bool mayusculas, bool control) {
    if (!ventana)
        return;
    const Qt::KeyboardModifiers estado = mayusculas ? Qt::ShiftModifier
                                         : control  ? Qt::ControlModifier
                                                    : Qt::NoModifier;
    TeclasAdelantadas::EnviarPropia(ventana, new QKeyEvent(QEvent::KeyPress, tecla, estado));
    if (estado != Qt::NoModifier)
        QApplication::processEvents();
}

bool CampoSaltado(const QString& ventana, int indice) {
    for (const Salto& s : kSaltos) {
        if (ventana == QStringView(s.ventana) && indice >= s.desde && indice <= s.hasta)
            return true;
    }
    return false;
}

bool SaltoAutomatico(const QString& ventana, int indice) {
    if (!CampoSaltado(ventana, indice))
        return false;
    QWidget* foco = QApplication::focusWidget();
    EnviarTecla(foco ? foco->window() : QApplication::activeWindow(), Qt::Key_Tab, false, false);
    return true;
}

void SeleccionarTexto(QLineEdit* campo) {
    if (campo)
        campo->setSelection(0, static_cast<int>(campo->text().size()));
}

int PosicionEnLista(const QListWidget* lista, const QString& texto) {
    if (!lista)
        return -1;
    const QString buscado = texto.trimmed();
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->text().trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QChar LetraNif(qint64 numero) {
    // A negative number would pick outside the table: the runtime's invalid-argument error.
    if (numero < 0)
        throw ErrorSistema(5, QStringLiteral("Argumento o llamada a procedimiento no válida"));
    return LetraDni(numero);
}

QString ValidarNif(QString& nif) {
    nif = nif.toUpper().trimmed();
    if (nif.size() < 8 || !std::all_of(nif.cbegin(), nif.cbegin() + 8, EsDigito))
        return nif;
    const QChar letra = LetraNif(nif.left(8).toLongLong());
    QChar elegida = letra;
    if (nif.size() == 9 && nif[8] != letra) {
        QApplication::beep();
        const QString pregunta = u"El dígito de control  '" + nif[8] +
                                 u"'  de este Dni es erróneo, el correcto es  '" + letra +
                                 u"'. ¿Desea cambiarlo?";
        if (Dialogos::Mensaje(pregunta, Dialogos::Botones::SiNo + Dialogos::Icono::Informacion,
                              QStringLiteral("Información")) == Dialogos::Respuesta::No)
            elegida = nif[8];
    }
    nif = nif.left(8) + elegida;
    return nif;
}

QString ValidarNif(QLineEdit* campo) {
    static constexpr char kRespondido[] = "NifRespondido";
    static constexpr char kVigilado[] = "NifRespondidoVigilado";
    if (!campo->property(kVigilado).toBool()) {
        campo->setProperty(kVigilado, true);
        // The answer belongs to the text asked about: once the box shows anything else (another
        // record, a new one, the text typed again) the next NIF is asked about afresh.
        QObject::connect(campo, &QLineEdit::textChanged, campo, [campo](const QString& texto) {
            const QString respondido = campo->property(kRespondido).toString();
            if (!respondido.isEmpty() && texto.toUpper().trimmed() != respondido)
                campo->setProperty(kRespondido, QString());
        });
    }
    QString nif = campo->text().toUpper().trimmed();
    if (nif.isEmpty() || nif != campo->property(kRespondido).toString()) {
        ValidarNif(nif);
        // A nine-character number whose letter stands against the computed one was answered No.
        const bool mantenida = nif.size() == 9 &&
                               std::all_of(nif.cbegin(), nif.cbegin() + 8, EsDigito) &&
                               nif[8] != LetraNif(nif.left(8).toLongLong());
        campo->setProperty(kRespondido, mantenida ? nif : QString());
    }
    if (campo->text() != nif)
        campo->setText(nif);
    return nif;
}
