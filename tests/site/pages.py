"""Pages of the stand-in site, filled in from the templates in pages/.

Links that tests click are laid out at fixed positions (CSS pixels from the top-left
corner of the viewport), so a test can click them with a real pointer.
"""

import html
import json
from dataclasses import dataclass, replace
from pathlib import Path
from string import Template

TEMPLATES = Path(__file__).resolve().parent / "pages"


@dataclass(frozen=True)
class Box:
    left: int
    top: int
    width: int
    height: int

    def centre(self):
        return (self.left + self.width // 2, self.top + self.height // 2)

    def css(self):
        return f"left:{self.left}px;top:{self.top}px;width:{self.width}px;height:{self.height}px"


@dataclass(frozen=True)
class Link:
    name: str
    href: str
    label: str
    target: str = ""
    box: Box | None = None


def _in_grid(links):
    """Three columns of large tiles, well inside a 1280x800 viewport."""
    return tuple(
        replace(link, box=Box(40 + (index % 3) * 400, 150 + (index // 3) * 110, 340, 80))
        for index, link in enumerate(links)
    )


ARCADE_LINKS = _in_grid((
    Link("dashboard", "/dashboard", "Dashboard"),
    Link("arcade-leaderboard", "/arcade/leaderboard?season=3", "Arcade leaderboard"),
    Link("probe", "/arcade/probe", "Page API probe"),
    Link("frames", "/arcade/frames", "Page with a frame"),
    Link("leaderboard", "/leaderboard", "Site leaderboard (outside)"),
    Link("privacy", "/privacy-policy", "Privacy policy (outside)"),
    Link("external", "https://example.org/mivora?from=arcade", "example.org (external)"),
    Link("support-blank", "/support", "Support, new tab (outside)", target="_blank"),
    Link("discord", "/api/auth/discord", "Sign in with Discord"),
    Link("help-redirect", "/api/help", "Help (redirects outside)"),
))

LINKS_BY_NAME = {link.name: link for link in ARCADE_LINKS}

# The fake provider's consent button, and the way back on other pages of the site.
AUTHORIZE_BOX = Box(440, 300, 400, 100)
BACK_BOX = Box(40, 150, 340, 80)


def _template(name):
    return Template((TEMPLATES / name).read_text(encoding="utf-8"))


def render(page, title, body, head_first="", state=None, **fields):
    """A whole document: `page` names it, and `state` joins it, in the load report it sends."""
    inner = _template(body).substitute(fields)
    return _template("base.html").substitute(
        page=page,
        title=html.escape(title),
        head_first=head_first,
        state=json.dumps(state or {}).replace("</", "<\\/"),
        body=inner,
    )


def arcade(signed_in):
    links = "\n".join(
        '<a class="tile" id="link-{name}" href="{href}"{target} style="{box}">{label}</a>'.format(
            name=link.name,
            href=html.escape(link.href),
            target=f' target="{link.target}"' if link.target else "",
            box=link.box.css(),
            label=html.escape(link.label),
        )
        for link in ARCADE_LINKS
    )
    status = "Signed in" if signed_in else "Signed out"
    return render(
        "arcade", "Arcade - Mivora stand-in", "arcade.html", state={"signedIn": signed_in}, status=status, links=links
    )


def section(page, heading):
    """An ordinary page of the site, in the client's scope or outside it."""
    return render(
        page, f"{heading} - Mivora stand-in", "section.html", heading=html.escape(heading), back=BACK_BOX.css()
    )


def probe():
    return render(
        "probe", "Probe - Mivora stand-in", "probe.html", head_first=_template("probe-head.html").template
    )


def frames():
    return render("frames", "Frames - Mivora stand-in", "frames.html")


def frame_child():
    return _template("frame-child.html").template


def provider(callback_url):
    return render(
        "provider",
        "Authorize - fake provider",
        "provider.html",
        callback=html.escape(callback_url),
        box=AUTHORIZE_BOX.css(),
    )


def finishing(return_path):
    return render(
        "callback",
        "Finishing sign-in - Mivora stand-in",
        "callback.html",
        head_first=f'<meta http-equiv="refresh" content="1; url={html.escape(return_path)}">',
    )
