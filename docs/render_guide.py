#!/usr/bin/env python3
"""Renders the user guide (Markdown) as one HTML page for the installation and the Help menu.

    render_guide.py guide.md guide.html VERSION
"""
import html
import sys

import markdown

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style>
body {{ font-family: sans-serif; line-height: 1.5; max-width: 52em; margin: 2em auto; padding: 0 1em;
       color: #263238; }}
h1, h2, h3 {{ line-height: 1.2; }}
h2 {{ border-bottom: 1px solid #CFD8DC; padding-bottom: 0.2em; margin-top: 2em; }}
img {{ max-width: 100%; border: 1px solid #CFD8DC; }}
code, pre {{ background: #ECEFF1; border-radius: 3px; }}
code {{ padding: 0 0.2em; }}
pre {{ padding: 0.6em; overflow-x: auto; }}
pre code {{ padding: 0; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #CFD8DC; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }}
kbd {{ border: 1px solid #B0BEC5; border-radius: 3px; padding: 0 0.3em; font-family: monospace; }}
footer {{ margin-top: 3em; color: #607D8B; font-size: 0.9em; }}
</style>
</head>
<body>
{body}
<footer>Yarb {version}</footer>
</body>
</html>
"""


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, target, version = sys.argv[1:]
    with open(source, encoding='utf-8') as f:
        text = f.read()
    title = next((line[2:].strip() for line in text.splitlines() if line.startswith('# ')), 'Yarb')
    body = markdown.markdown(text, extensions=['tables', 'fenced_code', 'toc', 'sane_lists'],
                             output_format='html')
    with open(target, 'w', encoding='utf-8') as f:
        f.write(PAGE.format(title=html.escape(title), body=body, version=html.escape(version)))


if __name__ == '__main__':
    main()
