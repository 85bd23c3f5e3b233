#pragma once

#include <QApplication>
#include <QString>
#include <functional>

class QWidget;

// The windows of the taxpayer window's folder tabs (0 partners, 1 objective-estimation
// activities, 2 agricultural, 3 direct estimation, 4 VAT, 5 clients and suppliers, 6 concepts,
// 7 capital goods, 8 representatives, 9 IGIC, 10 payees): each window registers how it is
// opened, and the taxpayer window opens them by number.

// Opens the folder's window for the taxpayer, on the record whose Contador is clave (empty: the
// first). Answers the window shown, or nullptr when it closed at once.
using AbrirVentanaCarpeta = std::function<QWidget*(const QString& codigo, const QString& clave)>;

void RegistrarCarpeta(int carpeta, AbrirVentanaCarpeta abrir);
// nullptr when no window is registered for the folder.
QWidget* AbrirCarpeta(int carpeta, const QString& codigo, const QString& clave);
bool CarpetaRegistrada(int carpeta);

// Shows a folder's window, modal, on the record whose Contador is clave, and opens it through
// abrir; it deletes itself when it closes. nullptr (and the window on its way out) when it closed
// at once.
QWidget* MostrarVentanaCarpeta(QWidget* ventana, const QString& clave,
                               const std::function<bool()>& abrir);

// The same for a window of the record engine, through its own abrir (the cards hide the frame's).
template <class Ventana>
QWidget* MostrarVentanaCarpeta(Ventana* ventana, const QString& clave) {
    return MostrarVentanaCarpeta(ventana, clave, [ventana] { return ventana->abrir(); });
}

// The opener of a folder window built from the taxpayer's code alone.
template <class Ventana>
QWidget* AbrirVentanaCarpetaDe(const QString& codigo, const QString& clave) {
    return MostrarVentanaCarpeta(new Ventana(codigo, QApplication::activeWindow()), clave);
}

class VentanaRegistro;

// The regularisation windows of the activity cards ("Regula", "RegulaIGIC", "RegulaAgr",
// "RegulaModulos"): each registers how it opens, modal over the card, and the record engine's
// Ctrl+R reaches it by name.
using AbrirVentanaRegularizacion = std::function<void(VentanaRegistro& tarjeta)>;

void RegistrarRegularizacion(const QString& nombre, AbrirVentanaRegularizacion abrir);
