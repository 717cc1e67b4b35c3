// Every SQL text of the suite must be Transact-SQL that SQL Server accepts: each statement of
// every .sql file is parsed by an independent T-SQL parser (node-sql-parser in its transactsql
// mode), and searched for the forms that SQLite runs but SQL Server rejects.
//
//   node tsqlparse.js --parser DIR (the node-sql-parser package) --root DIR (the sources)
//                     [FILE...] (these files instead of every .sql file under the root)
//                     [--each-refused] (the check of the check: every statement of the files
//                                       must fail)
//
// Under the root it reads every .sql file except those of build trees, third_party/ and
// sampledb/schema/ (the embedded database's own schema, written in SQLite's dialect and never
// sent to a server). Exits 1 when a statement fails, naming its file and line.
'use strict';

const fs = require('fs');
const path = require('path');

// Valid T-SQL that the parser does not know. Each is rewritten into a form the parser knows
// and that means the same to this check; the list names constructs, never files.
const PARSER_GAPS = [
    {
        construct: 'COLLATE after a function call or a parenthesised expression',
        reason: 'the parser takes COLLATE only after a column or a literal',
        pattern: /\)(\s*)COLLATE\s+\w+/gi,
        replacement: ')$1',
    },
    {
        construct: 'DISTINCT inside SUM, AVG, MIN or MAX',
        reason: 'the parser takes DISTINCT inside COUNT only',
        pattern: /\b(SUM|AVG|MIN|MAX)(\s*)\(\s*DISTINCT\b/gi,
        replacement: '$1$2(',
    },
];

// Forms that SQLite runs and the parser's T-SQL mode accepts, but SQL Server rejects.
const SQLITE_ONLY = [
    {form: 'LIMIT', pattern: /\bLIMIT\b/i, instead: 'TOP or OFFSET ... FETCH'},
    {form: '||', pattern: /\|\|/, instead: 'CONCAT'},
    {form: 'INSERT OR ...', pattern: /\bINSERT\s+OR\b/i, instead: 'a guarded INSERT or UPDATE'},
    {form: 'ifnull(', pattern: /\bifnull\s*\(/i, instead: 'IsNull'},
    {form: 'strftime(', pattern: /\bstrftime\s*\(/i, instead: 'DATEPART, YEAR, MONTH, DAY'},
    {form: 'rowid', pattern: /\browid\b/i, instead: 'the table\'s own key'},
    {form: 'a double-quoted string', pattern: /"/, instead: '\'text\' (and [name] for a name)'},
    {form: 'TRUE / FALSE', pattern: /\b(TRUE|FALSE)\b/i, instead: '1 and 0'},
    {form: 'GROUP_CONCAT', pattern: /\bGROUP_CONCAT\s*\(/i, instead: 'STRING_AGG'},
    {
        form: 'CREATE INDEX IF NOT EXISTS',
        pattern: /\bCREATE\s+(UNIQUE\s+)?INDEX\s+IF\s+NOT\s+EXISTS\b/i,
        instead: 'CREATE INDEX',
    },
];

function args(argv) {
    const out = {files: []};
    for (let i = 2; i < argv.length; ++i) {
        if (argv[i] === '--parser') out.parser = argv[++i];
        else if (argv[i] === '--root') out.root = argv[++i];
        else if (argv[i] === '--each-refused') out.eachRefused = true;
        else out.files.push(argv[i]);
    }
    return out;
}

// The text with the contents of 'strings' and of comments blanked (line breaks kept), so that
// positions and lines stay and nothing inside a string or comment can count as code. Bracketed
// and double-quoted names stay as they are.
function blankStringsAndComments(text) {
    const out = text.split('');
    const blank = (from, to) => {
        for (let k = from; k < to; ++k)
            if (out[k] !== '\n') out[k] = ' ';
    };
    let i = 0;
    const n = text.length;
    while (i < n) {
        const c = text[i];
        const next = text[i + 1];
        if (c === '\'') {
            let j = i + 1;
            while (j < n && !(text[j] === '\'' && text[j + 1] !== '\'')) j += text[j] === '\'' ? 2 : 1;
            blank(i + 1, Math.min(j, n));
            i = j + 1;
        } else if (c === '-' && next === '-') {
            let j = text.indexOf('\n', i);
            if (j < 0) j = n;
            blank(i, j);
            i = j;
        } else if (c === '/' && next === '*') {
            let j = text.indexOf('*/', i + 2);
            j = j < 0 ? n : j + 2;
            blank(i, j);
            i = j;
        } else if (c === '[' || c === '"') {
            const close = c === '[' ? ']' : '"';
            let j = i + 1;
            while (j < n && !(text[j] === close && text[j + 1] !== close)) j += text[j] === close ? 2 : 1;
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out.join('');
}

// Statements as the suite's batches cut them: at every ";" outside strings, comments and
// quoted names. Each with the line it starts on.
function statements(code) {
    const out = [];
    let start = 0;
    const push = (end) => {
        const piece = code.slice(start, end);
        if (piece.trim()) {
            const lead = piece.length - piece.trimStart().length;
            const line = code.slice(0, start + lead).split('\n').length;
            out.push({text: piece, line});
        }
    };
    let quote = null;
    for (let i = 0; i < code.length; ++i) {
        const c = code[i];
        if (quote) {
            if (c === quote) quote = null;
        } else if (c === '[') {
            quote = ']';
        } else if (c === '"') {
            quote = '"';
        } else if (c === ';') {
            push(i);
            start = i + 1;
        }
    }
    push(code.length);
    return out;
}

function sqlFiles(root) {
    const skipped = new Set(['.git', 'third_party', 'node_modules']);
    const out = [];
    const walk = (dir) => {
        if (fs.existsSync(path.join(dir, 'CMakeCache.txt'))) return; // a build tree
        for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
            const full = path.join(dir, entry.name);
            if (entry.isDirectory()) {
                if (skipped.has(entry.name)) continue;
                if (path.relative(root, full) === path.join('sampledb', 'schema')) continue;
                walk(full);
            } else if (entry.isFile() && entry.name.endsWith('.sql')) {
                out.push(full);
            }
        }
    };
    walk(root);
    return out.sort();
}

// The problems of one statement, as texts; none when it is T-SQL.
function check(parser, statement) {
    const problems = [];
    for (const f of SQLITE_ONLY)
        if (f.pattern.test(statement))
            problems.push(`${f.form} is SQLite's, SQL Server rejects it (use ${f.instead})`);
    // The parser takes three-part names only: DB..t is DB.dbo.t.
    let text = statement.replace(/(\w|\])\s*\.\.\s*/g, '$1.dbo.');
    for (const gap of PARSER_GAPS) text = text.replace(gap.pattern, gap.replacement);
    try {
        parser.astify(text, {database: 'transactsql'});
    } catch (e) {
        const at = e.location ? ` (line ${e.location.start.line} of the statement)` : '';
        problems.push(`not T-SQL${at}: ${String(e.message).slice(0, 300)}`);
    }
    return problems;
}

function main() {
    const a = args(process.argv);
    if (!a.parser || (!a.root && a.files.length === 0)) {
        console.error('usage: node tsqlparse.js --parser DIR --root DIR [FILE...]');
        return 2;
    }
    let Parser;
    try {
        ({Parser} = require(path.join(path.resolve(a.parser), 'build', 'transactsql.js')));
    } catch (e) {
        console.error(`The T-SQL parser is not installed at ${a.parser} (scripts/setup installs it): ${e.message}`);
        return 2;
    }
    const parser = new Parser();
    const files = a.files.length ? a.files : sqlFiles(path.resolve(a.root));
    let passed = 0;
    let failed = 0;
    for (const file of files) {
        const name = a.root ? path.relative(path.resolve(a.root), path.resolve(file)) : file;
        const code = blankStringsAndComments(fs.readFileSync(file, 'utf8'));
        for (const s of statements(code)) {
            const problems = check(parser, s.text);
            if (problems.length === 0) {
                ++passed;
                continue;
            }
            ++failed;
            for (const p of problems) console.log(`${name}:${s.line}: ${p}`);
        }
    }
    console.log(`${files.length} SQL files`);
    if (a.eachRefused) {
        console.log(`${failed} refused as they should be, ${passed} accepted`);
        return passed === 0 && failed > 0 ? 0 : 1;
    }
    console.log(`${passed} passed, ${failed} failed`);
    return failed === 0 && files.length > 0 ? 0 : 1;
}

process.exitCode = main();
