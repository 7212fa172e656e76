/*
 * Keeps the latest application object and the requested buffer attributes in file statics, and
 * forwards language and address requests to Services.
 */
#include "engine/platform/Application.h"

#include "engine/platform/Services.h"

namespace eng {

static Application* theApp = nullptr;
static GLContextAttrs contextAttrs;

Application::Application() { theApp = this; }
Application::~Application() {
    // A newer Application may have taken the slot since; destroying the older one must not clear
    // it.
    if (theApp == this) theApp = nullptr;
}
Application* Application::getInstance() { return theApp; }
void Application::setGLContextAttrs(const GLContextAttrs& a) { contextAttrs = a; }
GLContextAttrs Application::getGLContextAttrs() { return contextAttrs; }
int Application::getCurrentLanguageCode() const { return Services::languageCode(); }
void Application::openURL(const std::string& url) { Services::openURL(url); }

}  // namespace eng
