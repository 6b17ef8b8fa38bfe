# Bash completion for zambro: its options, the values of --screen and --color, and file names for the three
# paths and for --report. Installed as share/bash-completion/completions/zambro, where
# bash-completion finds it by the command's name; it needs nothing of bash-completion itself.

# Reads the words before the one being completed as the program would, into _zambro's locals:
# _zambro_paths_only after "--"; _zambro_screen after --screen, and _zambro_document after --json
# or --diff, which cannot be combined with --screen; _zambro_value_of, the option whose value the
# word being completed is (--report PATH, or --screen = ansi, whose "=" bash makes a word of its
# own; --color takes its value only after "="). An option's value is no option, whatever it
# looks like.
_zambro_read_given() {
  local i=1 word value
  while ((i < COMP_CWORD)); do
    word=${COMP_WORDS[i]}
    case $word in
      --)
        _zambro_paths_only=1
        return
        ;;
      --json | --diff) _zambro_document=1 ;;
      --screen=*) _zambro_screen=1 ;;
      --color)
        if [[ ${COMP_WORDS[i + 1]} == = ]]; then
          if ((i + 2 >= COMP_CWORD)); then
            _zambro_value_of=$word
            return
          fi
          ((i += 2))
        fi
        ;;
      --screen | --report)
        [[ $word == --screen ]] && _zambro_screen=1
        value=$((i + 1))
        [[ ${COMP_WORDS[value]} == = ]] && value=$((i + 2))
        if ((value >= COMP_CWORD)); then
          _zambro_value_of=$word
          return
        fi
        i=$value
        ;;
    esac
    ((i++))
  done
}

_zambro() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local _zambro_paths_only='' _zambro_screen='' _zambro_document='' _zambro_value_of=''
  _zambro_read_given
  if [[ -n $_zambro_paths_only ]]; then
    COMPREPLY=() # after "--" every word is a path
    return
  fi
  local option=$_zambro_value_of prefix=
  if [[ -n $option ]]; then
    [[ $cur == = ]] && cur=
  elif [[ $cur == --screen=* || $cur == --report=* || $cur == --color=* ]]; then
    # A COMP_WORDBREAKS without "=" leaves the option and its value one word.
    option=${cur%%=*}
    prefix=$option=
    cur=${cur#*=}
  fi

  case $option in
    --screen)
      COMPREPLY=()
      # After --json (or --diff) no value of --screen is offered, for the two do not combine.
      if [[ -z $_zambro_document ]]; then
        COMPREPLY=($(compgen -P "$prefix" -W 'text ansi none' -- "$cur"))
      fi
      return
      ;;
    --color)
      COMPREPLY=($(compgen -P "$prefix" -W 'auto always never' -- "$cur"))
      return
      ;;
    --report)
      COMPREPLY=() # a file name, by readline's own completion
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    local offered='--check --json --diff --no-notes --color --color= --report= --screen= --help --version -h -V --'
    # --json (or --diff) and --screen exclude each other: neither is offered after the other.
    [[ -n $_zambro_document ]] && offered=${offered/ --screen=/}
    [[ -n $_zambro_screen ]] && offered=${offered/ --json/} && offered=${offered/ --diff/}
    COMPREPLY=($(compgen -W "$offered" -- "$cur"))
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return
  fi
  COMPREPLY=() # a path: file names
}

complete -F _zambro -o default zambro
