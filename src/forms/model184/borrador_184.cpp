#include "forms/model184/borrador_184.h"

#include "core/globales.h"
#include "forms/model184/diccionario_184.h"
#include "forms/model184/hojas_184.h"
#include "forms/model184/textos_184.h"
#include "forms/output/borrador.h"
#include "platform/report/salida_informe.h"

#include <QDate>
#include <QPainter>
#include <QPdfWriter>

namespace {

const char* const kTitulos[kHojas184] = {
    "Declaración informativa anual",
    "Rentas obtenidas por la entidad (I)",
    "Rentas obtenidas por la entidad (II)",
    "Socios, herederos, comuneros y partícipes",
};

// An A4 sheet in pixels of 15 twips.
const QSize kHoja(11906 / 15, 16838 / 15);
constexpr int kMargen = 30;
constexpr int kColumnas = 3;

QString Posicion(qsizetype i, qsizetype n) {
    return QStringLiteral("%1 de %2").arg(i).arg(n);
}

// Each value's box blanked first, so that nothing under it shows through.
void PintarValor(QPainter& pintor, const Casilla184& c, const QRect& caja, const QString& valor) {
    pintor.fillRect(caja, Qt::white);
    pintor.setPen(Qt::black);
    pintor.drawRect(caja);
    pintor.setPen(c.esImporte() && ImporteNegativo184(valor) ? QColor(255, 0, 0) : QColor(Qt::black));
    const bool derecha = c.esImporte() || c.letra() == u'n' || c.letra() == u'N';
    pintor.drawText(caja.adjusted(3, 0, -3, 0),
                    Qt::AlignVCenter | (derecha ? Qt::AlignRight : Qt::AlignLeft), valor);
}

} // namespace

QList<HojaBorrador184> HojasBorrador184(const Declaracion184& d, const PantallaBorrador184& p,
                                        bool todas, const QDate& hoy) {
    if (!todas)
        return {{p.hoja, p.textos, p.posicion}};
    QList<HojaBorrador184> hojas;
    Textos184 caratula = p.hoja == 0 ? p.textos
                         : d.caratula ? TextosDeFila184(0, *d.caratula)
                                      : TextosIniciales184(0, hoy);
    hojas.append({0, caratula, QString()});
    const QList<Fila184>* filas[kHojas184] = {nullptr, &d.rentasI, &d.rentasII, &d.socios};
    for (int hoja = 1; hoja < kHojas184; ++hoja) {
        const bool mostrada = hoja == p.hoja;
        const bool nueva = mostrada && p.contador == 0;
        const qsizetype total = filas[hoja]->size() + (nueva ? 1 : 0);
        for (qsizetype i = 0; i < filas[hoja]->size(); ++i) {
            const Fila184& fila = (*filas[hoja])[i];
            const bool enPantalla = mostrada && fila.contador == p.contador;
            hojas.append({hoja, enPantalla ? p.textos : TextosDeFila184(hoja, fila),
                          Posicion(i + 1, total)});
        }
        if (nueva)
            hojas.append({hoja, p.textos, Posicion(total, total)});
    }
    return hojas;
}

void PintarBorrador184(QPagedPaintDevice& destino, const QList<HojaBorrador184>& hojas) {
    // The entity named on the record pages is the cover's.
    Textos184 caratula;
    for (const HojaBorrador184& h : hojas)
        if (h.hoja == 0)
            caratula = h.textos;
    // The working sheets installed in the year folder, with the boxes where the window has them.
    Hojas184 impresas;
    const bool sobreHojas = LeerHojas184(CarpetaAnyo(), impresas);
    const QList<QSize> tamanos(hojas.size(), kHoja);
    PintarHojas(destino, tamanos, [&](QPainter& pintor, int indice) {
        const HojaBorrador184& h = hojas[indice];
        pintor.fillRect(QRect(QPoint(0, 0), kHoja), Qt::white);
        const Textos184& entidad = h.hoja == 0 ? h.textos : caratula;
        QString cabecera = QStringLiteral("Ejercicio 2016   N.I.F. ") + entidad.value(0) +
                           QStringLiteral("   ") + entidad.value(2);
        if (h.hoja == 0)
            cabecera += QStringLiteral("   Modalidad X");
        else
            cabecera += QStringLiteral("   Hoja ") + h.posicion;
        QFont texto(QStringLiteral("DejaVu Sans"));
        texto.setPixelSize(9);
        if (sobreHojas) {
            pintor.drawImage(QRect(QPoint(0, 0), kHoja), impresas.imagen[h.hoja]);
            pintor.setFont(texto);
            pintor.setPen(Qt::black);
            pintor.drawText(QRect(kMargen, 4, kHoja.width() - 2 * kMargen, 14),
                            Qt::AlignRight | Qt::AlignVCenter, cabecera);
            for (const Casilla184& c : CasillasHoja184(h.hoja))
                PintarValor(pintor, c, impresas.cajas.value(c.casilla), h.textos.value(c.casilla));
            return;
        }
        pintor.setPen(Qt::black);
        QFont titulo(QStringLiteral("DejaVu Sans"));
        titulo.setPixelSize(14);
        titulo.setBold(true);
        pintor.setFont(titulo);
        pintor.drawText(QPoint(kMargen, kMargen + 14),
                        QStringLiteral("Modelo 184. ") + QString::fromUtf8(kTitulos[h.hoja]));
        pintor.setFont(texto);
        pintor.drawText(QPoint(kMargen, kMargen + 34), cabecera);

        const int ancho = (kHoja.width() - 2 * kMargen) / kColumnas;
        const auto casillas = CasillasHoja184(h.hoja);
        const int filas = int((casillas.size() + kColumnas - 1) / kColumnas);
        const int alto = std::min(40, (kHoja.height() - kMargen - 60) / std::max(filas, 1));
        int n = 0;
        for (const Casilla184& c : casillas) {
            const int x = kMargen + (n % kColumnas) * ancho;
            const int y = kMargen + 50 + (n / kColumnas) * alto;
            ++n;
            pintor.setPen(Qt::darkGray);
            pintor.drawText(QPoint(x, y + 9),
                            QStringLiteral("[%1] %2").arg(c.casilla).arg(c.nombreColumna()));
            PintarValor(pintor, c, QRect(x, y + 12, ancho - 8, std::min(16, alto - 14)),
                        h.textos.value(c.casilla));
        }
    });
}

void GuardarBorrador184Pdf(const QList<HojaBorrador184>& hojas, const QString& ruta) {
    Informes::EscribirPdf(ruta, QStringLiteral("Modelo 184"), [&](QPdfWriter& pdf) {
        pdf.setResolution(150);
        PintarBorrador184(pdf, hojas);
    });
}
